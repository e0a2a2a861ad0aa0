// SPDX-License-Identifier: MIT
#pragma once

// One run of the saver, the same on every platform: the platform only translates (see
// SaverPlatform.h for what it gives).
//
// Its life, in this order (Run does it all; a platform may take the first two steps itself, to
// show something before its toolkit has started):
//   ReadSettings  the settings (a file that does not read is reported, and the defaults used),
//                 the run's generator seeded from the clock;
//   Open          the start on the display (StartPlan.h): the switch to 800 x 600 at the highest
//                 rate offered, guarded and undone on every end (ModeSwitch.h); or the mode kept
//                 and the scene fitted; or no such mode: nothing switched, and Run shows the box
//                 and ends. Then the monitors as they now are, and the primary's scene prepared
//                 for its area with its sprites at their start places (quickly, when asked: its
//                 art is made with the first frame, see FishScene::SetQuickStart);
//   Run(windows)  a view for the primary, then one for each other monitor with a scene of its own
//                 (MonitorPlan.h), each with the ticker's text at its scale; the system told that
//                 a saver runs and the views shown; the request for "NIX" (a name that plays
//                 nothing), the pointer's start taken and the input watched (InputRule.h); the
//                 bubbles once, whatever the sound setting says; then the frames (FrameDriver.h):
//                 the lead's scene stepped by the driver, every other one drawn beside it, until
//                 input, a stop signal, a close from outside, a failed frame or the window system
//                 ends the run. While no monitor can show anything (the panels switched off,
//                 every view unseen) nothing is composed and every scene stands still. Then, on
//                 every end: the mode goes back (before the windows go), the views close, the
//                 sound stops, the system hears that no saver runs, the scenes are freed.
// Run gives how it ended; core/app/ExitCode.h makes that the exit code.
//
// One sound for the run: only the lead's scene is heard. The lead is the primary monitor's; on a
// platform whose monitors come and go (Join, Leave), the first that still shows a scene.

#include "core/loop/FrameDriver.h"
#include "core/modes/ModeSwitch.h"
#include "core/saver/InputRule.h"
#include "core/saver/MonitorPlan.h"
#include "core/saver/SaverPlatform.h"
#include "core/scene/FishScene.h"
#include "core/scene/Random.h"
#include "core/settings/Settings.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace fish {

// How a run ended.
enum class SaverEnd {
    Ended,       // input, a stop signal, the window closed from outside: the ordinary end
    NoMode,      // no 800 x 600 mode: the box was shown, nothing switched
    FrameFailed, // a frame threw; a message has said why
    Failed,      // the window system went away, or the saver's window could not be made
};

class SaverRun final : private FramePresenter, private FrameRest {
public:
    struct Options {
        // The primary's scene is prepared quickly in Open (its art comes with the first frame),
        // for a platform that shows its sketch before the windows (FishScene::ShowSketch).
        bool quickStart = false;
        // The platform's views come and go by themselves (Join, Leave): no monitor is listed or
        // planned up front, and MakeView is never asked.
        bool viewsJoin = false;
        // Where the frames take their time from (FrameDriver::SetClock); null: the steady clock.
        // It must outlive the run.
        FrameClock* clock = nullptr;
    };

    explicit SaverRun(SaverSystem& system);
    SaverRun(SaverSystem& system, Options options);
    ~SaverRun() override;
    SaverRun(const SaverRun&) = delete;
    SaverRun& operator=(const SaverRun&) = delete;

    void ReadSettings();
    // False when there is no 800 x 600 mode (Run then shows the box).
    bool Open();
    // The rest of the run with the platform's windows (ReadSettings and Open first, unless done).
    SaverEnd Run(SaverWindows& windows);

    // Ends the run after the frame under way, as input does.
    void RequestEnd();
    bool Ended() const { return ended_ || rule_.Ended(); }

    // A view of the platform's own joins the run at this geometry: its scene is made and started
    // (the first to join shows the primary's scene, every later one its monitor's plan) and
    // drawn from now on with the lead's. The view must stay until it Leaves or the run ends.
    FishScene& Join(MonitorView& view, const SceneGeometry& geometry);
    // The view takes another size: its scene goes on at the new geometry.
    void Refit(MonitorView& view, const SceneGeometry& geometry);
    // The view goes, and its scene with it; when it led, the next one leads (and is heard).
    void Leave(MonitorView& view);

    const Parametertype& Settings() const { return settings_; }
    // The run's generator as seeded, before any scene drew from it.
    const RandomGenerator& Generator() const { return random_; }
    // The area the primary's view covers (after Open).
    const ScreenArea& PrimaryArea() const { return primaryArea_; }
    // The lead's scene; the primary's before any view shows. Null when no monitor shows one.
    FishScene* LeadScene();
    const FishScene* LeadScene() const;
    // The monitors beside the lead, as they show now.
    std::size_t OtherCount() const;
    const FishScene& OtherScene(std::size_t i) const;
    MonitorView& OtherView(std::size_t i) const;

    std::int64_t FramesDrawn() const { return driver_.FramesDrawn(); }
    const InputRule& Input() const { return rule_; }

private:
    struct Monitor;

    std::optional<Bitmap> Picture(const Parametertype& settings);
    bool MakeViews();
    void Show();
    SaverEnd Finish();
    void LeadChanged();
    void Drop(std::size_t i);
    void PlaySound(std::string_view name);

    // FramePresenter and FrameRest, for the driver.
    bool FrameWanted() override;
    bool AwaitPresented() override;
    void Present() override;
    std::optional<std::chrono::steady_clock::time_point> LastShown() override;
    bool RestAndLook(std::chrono::milliseconds pause) override;

    SaverSystem& system_;
    Options options_;
    SaverWindows* windows_ = nullptr;
    Parametertype settings_;
    RandomGenerator random_;
    std::optional<ModeSwitch> modes_;
    ScreenArea primaryArea_;
    std::vector<ScreenArea> areas_;
    std::vector<std::unique_ptr<Monitor>> monitors_; // the lead first
    // The primary's backdrop and generator once its scene was made: what the others' plans take.
    std::uint8_t primaryBg_ = 1;
    std::uint32_t primarySeed_ = 0;
    bool primaryMade_ = false;
    std::uint32_t othersJoined_ = 0;
    InputRule rule_;
    FrameDriver driver_{*this, *this};
    bool read_ = false;
    bool opened_ = false;
    bool noMode_ = false;
    bool shown_ = false;
    bool finished_ = false;
    bool ended_ = false;
    bool failed_ = false;
    bool dark_ = false; // no frame was wanted: the other monitors' next frames are drawn whole
};

}
