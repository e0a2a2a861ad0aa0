// SPDX-License-Identifier: MIT
#pragma once

// The window the host module paints, as the frame driver sees it: the presenter that scales the
// frame's changed areas into the window's picture and puts them, with the painter's completion
// wait, and the shell that rests between frames while it follows the window's news (resized,
// uncovered, closed, destroyed) and listens for a stop signal.

#include "core/loop/FrameDriver.h"
#include "x11/window/WindowConnection.h"
#include "core/picture/ScaledFrame.h"
#include "x11/window/WindowPainter.h"

namespace fish {

class StopSignals;

class ModuleWindow final : public FramePresenter, public FrameShell {
public:
    // All must outlive this; the painter must be ready.
    ModuleWindow(x11::WindowConnection& display, x11::WindowId window, x11::WindowPainter& painter,
                 ScaledFrame& frame, StopSignals& stop);

    bool AwaitPresented() override;
    void Present() override;
    bool RestAndLook(std::chrono::milliseconds pause) override;

    // The module's exit code once the run is over: 1 when the window could not be drawn into.
    int ExitCode() const { return exitCode_; }

private:
    // After an X error: false, and the exit code and message when the window still exists.
    bool WindowFailed(const std::string& error);

    x11::WindowConnection& display_;
    x11::WindowId window_;
    x11::WindowPainter& painter_;
    ScaledFrame& frame_;
    StopSignals& stop_;
    x11::Canvas canvas_;
    int exitCode_ = 0;
};

}
