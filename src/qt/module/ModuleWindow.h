// SPDX-License-Identifier: MIT
#pragma once

// The window the host module paints, as the frame driver sees it: the presenter that sends the
// frame's puts (the scene's host made them) with the painter's completion wait (at the screen's
// refresh when the painter presents at the refresh), and the platform that rests between frames
// while it follows the window's news (resized: the scene goes on at the new size; uncovered: the
// whole frame goes out again; closed, destroyed) and listens for a stop signal.
//
// No frame is wanted while nothing of the window can be seen: another window covers it whole, it
// is unmapped, or the monitors' power management has switched them off (asked about once a
// second). A dark rest then sleeps on the X connection and the stop signals, not on a timer, so
// the window is drawn as soon as part of it shows again, and the module costs next to nothing
// while nobody watches.

#include "core/loop/FrameDriver.h"
#include "core/loop/ScreenPower.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

namespace fish {

class ModuleSceneOutput;
class StopSignals;
class TickerPainter;

class ModuleWindow final : public FramePresenter, public FrameRest {
public:
    // All must outlive this; the host shows `scene` (attached) in the window, which is `size`
    // and watched by `display` already. power: the monitors' power level (null: always on).
    ModuleWindow(x11::WindowConnection& display, x11::WindowId window, x11::WindowPainter& painter,
                 FishScene& scene, TickerPainter& ticker, ModuleSceneOutput& host,
                 x11::WindowSize size, StopSignals& stop, PowerSource* power = nullptr);

    bool FrameWanted() override;
    bool AwaitPresented() override;
    void Present() override;
    std::optional<std::chrono::steady_clock::time_point> LastShown() override;
    bool RestAndLook(std::chrono::milliseconds pause) override;

    // The module's exit code once the run is over: 1 when the window could not be drawn into.
    int ExitCode() const { return exitCode_; }

private:
    // Handles the window's news; false when the run must end.
    bool LookAtNews();
    // After an X error: false, and the exit code and message when the window still exists.
    bool WindowFailed(const std::string& error);

    x11::WindowConnection& display_;
    x11::WindowId window_;
    x11::WindowPainter& painter_;
    FishScene& scene_;
    TickerPainter& ticker_;
    ModuleSceneOutput& output_;
    x11::WindowSize size_;
    StopSignals& stop_;
    ScreenPower power_;
    bool seen_;         // part of the window shows, as far as the stacking and its news tell
    bool dark_ = false; // the driver was told that no frame is wanted
    int exitCode_ = 0;
};

}
