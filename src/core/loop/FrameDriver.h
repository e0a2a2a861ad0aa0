// SPDX-License-Identifier: MIT
#pragma once

// The one frame loop of every platform.
//
// A run of the saver is the same on every platform: wait until the screen has taken the last
// frame, move the scene's model on to the time of this frame and compose the scene as it stands
// then, show it, rest, look at input and window news, and again, until something ends the run.
// The FrameDriver owns that pace; a platform never writes a loop of its own. It implements two
// small interfaces instead:
//
//   FramePresenter   how finished frames reach the screen.
//     FrameWanted()     Before a frame: whether anything can show it. False while nothing can be
//                       seen (the window covered whole or unmapped, the panel switched off): no
//                       frame is composed and the model stands still. True by default; asked
//                       before every frame, so it must be cheap.
//     AwaitPresented()  Before a frame: returns once the screen has taken the pixels of the frame
//                       before (the scene may overwrite them now); at once for most platforms,
//                       at the next refresh for one that shows frames at the screen's refresh.
//                       False when frames can no longer reach the screen (the window is gone):
//                       the run ends.
//     Present()         After the scene's frame, whose pictures went to the platform's SceneOutput:
//                       sends what the frame changed, and asks to be told when the screen has
//                       taken it. It must not wait for the screen; AwaitPresented does that.
//     LastShown()       Only for a presenter whose frames go out at the screen's refresh: when
//                       the screen showed the frame before (the refresh it went out with, on the
//                       steady clock), once AwaitPresented has seen it; none otherwise.
//   FrameRest        the platform's rest between frames.
//     RestAndLook(pause)  Rests for `pause` (less when the run ends meanwhile) while handling
//                       every input and window event that comes; false when the run must end
//                       (input that ends a saver, a stop signal, the window closed or gone).
//                       A dark rest (kDarkRest, while no frame is wanted) must wake as soon as
//                       the platform's events come, so that input ends the run and a window
//                       that shows again is drawn at once.
//
// Step() is one frame, in this order:
//   0. presenter.FrameWanted()                 false: the step is only a dark rest,
//                                              rest.RestAndLook(kDarkRest)
//   1. presenter.AwaitPresented()              false: the run ends, no frame is drawn
//   2. the pacer (FramePacer.h) at the frame's time: so many scene.Advance() (model steps, at the
//      design's pace whatever the refresh), then scene.Compose(between): the scene as it stands
//      between its last two steps goes to its SceneOutput (ShowScene, ShowTicker; PlaySound
//      comes from the steps)
//   3. presenter.Present()
//   4. rest.RestAndLook(until the next frame is due)          false: the run ends
// and gives false once the run has ended; Run() steps until then. RequestEnd() ends the run after
// the step under way (it may be called from within RestAndLook). A frame that throws ends the run
// with a message (Failed() tells).
//
// When the next frame is due: with a presenter that shows frames at the refresh (LastShown says
// when the last one went out), at the next refresh, which AwaitPresented waits for, so the rest
// is only a look at the news; the frame's time is then the refresh's, so that frames at even
// refreshes move evenly however late the program wakes. Otherwise when the model's next step is
// due (the rest rounded up to whole milliseconds), the frame's time the clock's.
//
// The scene stepped may change between two steps (SetScene): when the output it shows on goes,
// another leads, and goes on at the same pace. Without a scene (no output shows one yet) a step
// is only the rest, kFramePause.
//
// Everything happens on the caller's thread, and the driver allocates nothing. The interfaces use
// no toolkit or platform types, so any platform can implement them:
//   - the Qt saver window: presenter and rest in one (Qt's events in RestAndLook);
//   - the X11 host module: the window painter's completion wait (at the refresh, through the
//     Present extension where the server offers it), the window's news;
//   - a Win32 platform: RestAndLook as a MsgWaitForMultipleObjects(pause, QS_ALLINPUT) loop that
//     PeekMessage's and dispatches every message until the pause is over, then Run(); or its own
//     message pump that calls Step() each time round and stops when it gives false. Either way
//     the window procedure calls RequestEnd() on the input that ends the saver.
// A platform that draws other scenes beside the one stepped (other monitors) takes the same pace
// for them: Pace() after the step's Compose.

#include "core/loop/FrameClock.h"
#include "core/loop/FramePacer.h"
#include "core/scene/FishScene.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace fish {

// The rest while there is no scene to step.
inline constexpr std::chrono::milliseconds kFramePause{10};
// The longest rest while no frame is wanted. A platform's events wake it sooner; it bounds how
// long a change that sends no event (a panel switched on again) takes to be seen.
inline constexpr std::chrono::milliseconds kDarkRest{250};

class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual bool FrameWanted() { return true; }
    virtual bool AwaitPresented() = 0;
    virtual void Present() = 0;
    virtual std::optional<std::chrono::steady_clock::time_point> LastShown()
    {
        return std::nullopt;
    }
};

class FrameRest {
public:
    virtual ~FrameRest() = default;
    virtual bool RestAndLook(std::chrono::milliseconds pause) = 0;
};

class FrameDriver {
public:
    // All three must outlive the driver; the scene must be prepared and started.
    FrameDriver(FishScene& scene, FramePresenter& presenter, FrameRest& rest);
    // The same with no scene yet.
    FrameDriver(FramePresenter& presenter, FrameRest& rest);

    // The scene the next step draws (prepared and started), or none.
    void SetScene(FishScene* scene) { scene_ = scene; }

    // One frame and the rest after it; false once the run has ended.
    bool Step();

    // Steps until the run ends.
    void Run();

    // Ends the run after the step under way.
    void RequestEnd() { ended_ = true; }
    bool Ended() const { return ended_; }
    // Whether a frame threw: the run ended on an error.
    bool Failed() const { return failed_; }

    std::int64_t FramesDrawn() const { return framesDrawn_; }
    // The last frame's pace: the steps the scene took before it and where it stood between them.
    const FramePacer::Pace& Pace() const { return pace_; }

    // Where the frames' times come from (the steady clock unless set); must outlive the driver.
    void SetClock(FrameClock& clock) { clock_ = &clock; }

private:
    FishScene* scene_;
    FramePresenter& presenter_;
    FrameRest& rest_;
    SteadyFrameClock steady_;
    FrameClock* clock_ = &steady_;
    FramePacer pacer_;
    FramePacer::Pace pace_;
    std::optional<std::chrono::steady_clock::time_point> lastShown_;
    bool ended_ = false;
    bool failed_ = false;
    bool dark_ = false; // the last step composed nothing: the next frame is drawn whole
    std::int64_t framesDrawn_ = 0;
};

}
