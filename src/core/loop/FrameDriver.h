// SPDX-License-Identifier: MIT
#pragma once

// The one frame loop of every platform.
//
// A run of the saver is the same on every platform: wait until the screen has taken the last
// frame, compose and show one frame of the scene, rest about 10 ms, look at input and window news,
// and again, until something ends the run. The FrameDriver owns that pace; a platform never writes a
// loop of its own. It implements two small interfaces instead:
//
//   FramePresenter   how finished frames reach the screen.
//     FrameWanted()     Before a frame: whether anything can show it. False while nothing can be
//                       seen (the window covered whole or unmapped, the panel switched off): no
//                       frame is composed and the model stands still. True by default; asked
//                       before every frame, so it must be cheap.
//     AwaitPresented()  Before a frame: returns once the screen has taken the pixels of the frame
//                       before (the scene may overwrite them now); normally at once. False when
//                       frames can no longer reach the screen (the window is gone): the run ends.
//     Present()         After the scene's frame, whose pictures went to the platform's SceneOutput:
//                       sends what the frame changed, and asks to be told when the screen has
//                       taken it. It must not wait for the screen; AwaitPresented does that.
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
//   2. scene.DrawFrame()                       the scene calls its SceneOutput: ShowScene, ShowTicker,
//                                              PlaySound
//   3. presenter.Present()
//   4. rest.RestAndLook(kFramePause)          false: the run ends
// and gives false once the run has ended; Run() steps until then. RequestEnd() ends the run after
// the step under way (it may be called from within RestAndLook). A frame that throws ends the run
// with a message (Failed() tells). Motion is counted per frame, so the pause is the saver's speed:
// every platform rests the same kFramePause.
//
// The scene stepped may change between two steps (SetScene): when the output it shows on goes,
// another leads. Without a scene (no output shows one yet) a step is only the rest.
//
// Everything happens on the caller's thread, and the driver allocates nothing. The interfaces use
// no toolkit or platform types, so any platform can implement them:
//   - the Qt saver window: presenter and rest in one (Qt's events in RestAndLook);
//   - the X11 host module: the window painter's completion wait, the window's news;
//   - a Win32 platform: RestAndLook as a MsgWaitForMultipleObjects(pause, QS_ALLINPUT) loop that
//     PeekMessage's and dispatches every message until the pause is over, then Run(); or its own
//     message pump that calls Step() each time round and stops when it gives false. Either way
//     the window procedure calls RequestEnd() on the input that ends the saver.

#include "core/scene/FishScene.h"

#include <chrono>
#include <cstdint>

namespace fish {

// The rest between two frames.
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

private:
    FishScene* scene_;
    FramePresenter& presenter_;
    FrameRest& rest_;
    bool ended_ = false;
    bool failed_ = false;
    bool dark_ = false; // the last step composed nothing: the next frame is drawn whole
    std::int64_t framesDrawn_ = 0;
};

}
