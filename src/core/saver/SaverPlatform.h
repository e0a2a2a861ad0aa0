// SPDX-License-Identifier: MIT
#pragma once

// What a platform gives a saver run (SaverRun.h). The run owns every rule; these only translate
// the system's answers and events.
//
//   SaverSystem    before any window shows: where the settings file lives, the user's picture
//                  decoded, the display's modes and their guard, the monitors, the system told
//                  that a screen saver runs.
//   SaverWindows   the run's windows (or surfaces): one MonitorView per monitor, the message box,
//                  the pointer's place, the one sound, and the rest between frames, in which the
//                  system's events become SaverInput for the run's InputRule.
//   MonitorView    one monitor's window: its ticker text at the scene's scale, showing the scene
//                  it is given, presenting frames (FramePresenter), its news.
//
// A platform whose monitors come and go while the saver runs (Wayland's outputs) makes its views
// itself and joins them to the run (SaverRun::Join); MakeView is then never asked.

#include "core/loop/FrameDriver.h"
#include "core/modes/DisplayGuard.h"
#include "core/modes/ModeBackend.h"
#include "core/picture/Bitmap.h"
#include "core/report/Result.h"
#include "core/saver/InputRule.h"
#include "core/saver/MonitorPlan.h"
#include "core/scene/FishScene.h"
#include "core/scene/SceneGeometry.h"
#include "core/scene/SceneOutput.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fish {

class SaverSystem {
public:
    virtual ~SaverSystem() = default;

    // The user's settings file, where this platform keeps it.
    virtual std::string SettingsFile() = 0;

    // The user's picture (the settings' CustomPicture) decoded, or why it cannot be.
    virtual Result<Bitmap> LoadPicture(const std::string& path) = 0;

    // The primary display's modes and their switch; null where the platform switches none (the
    // mode in force is kept then, whatever the settings say).
    virtual ModeBackend* Modes() = 0;
    // The guard over a switch; null: none.
    virtual DisplayGuard* Guard() = 0;
    // Whether switching the primary output would take another monitor away (one output shown as
    // several monitors).
    virtual bool SwitchWouldHideMonitors() = 0;

    // The monitors that show the screen now, the primary one first; empty when they cannot be
    // told apart (the whole screen is then the one monitor).
    virtual std::vector<ScreenArea> Monitors() = 0;
    // The whole screen's size now.
    virtual std::int32_t ScreenWidth() = 0;
    virtual std::int32_t ScreenHeight() = 0;

    // Tells the system whether a screen saver runs (the X server's own blanking held off; the
    // flag Windows keeps).
    virtual void SetSaverRunning(bool running) = 0;

    // Whether the monitors show anything now: false while the display's power management has
    // switched them off, and nothing is composed then. Asked before every frame: it must be
    // cheap.
    virtual bool ScreensLit() { return true; }
};

class MonitorView : public FramePresenter {
public:
    // Sets the view's ticker text to the geometry's scale and the message, and gives the
    // message's width in that font, in design pixels. Asked before Show, and again when the view
    // takes another size.
    virtual std::int32_t SetTicker(const SceneGeometry& geometry, const std::string& message) = 0;

    // Shows the view with its scene (prepared for it, its sprites at their start places); false
    // when it cannot be shown, after saying why.
    virtual bool Show(FishScene& scene) = 0;

    // Where the scene shows its frames and its ticker. (Its sound is the run's: never asked here.)
    virtual SceneOutput& Output() = 0;

    // The view's news since the last look (uncovered: the whole frame goes out again); false once
    // the view is gone. FramePresenter: AwaitPresented is false once frames cannot reach it;
    // FrameWanted is false while nothing of the view can be seen (frames are composed for every
    // monitor while any of them can be).
    // Destroying a view takes it off the screen, its scene out of any memory of the view's first.
    virtual bool LookAtNews() { return true; }
};

// What the platform's rest found.
enum class SaverNews {
    None,   // nothing that ends the run (input goes to the rule)
    Ended,  // an ordinary end: a stop signal, the window closed from outside
    Failed, // the window system went away or failed; a message has said why
};

class SaverWindows {
public:
    virtual ~SaverWindows() = default;

    // A modal box with one OK button and the application's title; returns once it is closed (or a
    // stop signal came meanwhile).
    virtual void ShowMessage(const std::string& text) = 0;

    // A view over the monitor's area, not shown yet; null when none can be made (the monitor is
    // left as it is; without a view for the primary the run ends). primary: the first monitor,
    // which takes the keyboard and the pointer.
    virtual std::unique_ptr<MonitorView> MakeView(const ScreenArea& area, bool primary) = 0;

    // Where the pointer is as the views show, in screen pixels, and hides it from now on; none
    // where the platform cannot tell.
    virtual std::optional<ScreenPoint> TakePointer() = 0;

    // From now on every event that may end the run goes to `rule` as SaverInput.
    virtual void WatchInput(InputRule& rule) = 0;

    // Starts the named wave, cutting off one that still plays; null stops the sound.
    virtual void StartSound(const char* name) = 0;

    // Rests `pause` (less when the run ends meanwhile) while handling the system's events.
    virtual SaverNews Rest(std::chrono::milliseconds pause) = 0;
};

}
