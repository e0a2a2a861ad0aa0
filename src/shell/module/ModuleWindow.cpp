// SPDX-License-Identifier: MIT
#include "shell/module/ModuleWindow.h"

#include "shell/process/StopSignals.h"
#include "core/report/Report.h"

#include <string>

namespace fish {

ModuleWindow::ModuleWindow(x11::WindowConnection& display, x11::WindowId window,
                           x11::WindowPainter& painter, ScaledFrame& frame, StopSignals& stop)
    : display_(display)
    , window_(window)
    , painter_(painter)
    , frame_(frame)
    , stop_(stop)
    // The frames are scaled straight into the window's picture, in memory the X server reads
    // when it can.
    , canvas_(painter.CanvasFor(frame.TargetWidth(), frame.TargetHeight()))
{
}

bool ModuleWindow::AwaitPresented()
{
    // The server must be done with the window's picture before the next frame is scaled into it.
    if (painter_.AwaitServer())
        return true;
    return WindowFailed("an X error");
}

void ModuleWindow::Present()
{
    for (const Rect& area : frame_.Present(canvas_.pixels, canvas_.stride))
        painter_.PutCanvas(area.X, area.Y, area.W, area.H);
    painter_.FinishFrame();
}

bool ModuleWindow::RestAndLook(std::chrono::milliseconds pause)
{
    const x11::WindowNews news = display_.TakeNews(window_);
    if (news.destroyed || news.closeRequested)
        return false;
    if (!news.error.empty())
        return WindowFailed(news.error);
    if (news.resized) {
        frame_.Resize(news.resized->width, news.resized->height);
        canvas_ = painter_.CanvasFor(frame_.TargetWidth(), frame_.TargetHeight());
    } else if (news.exposed) {
        frame_.MarkAllChanged();
    }
    return !stop_.WaitFor(pause);
}

bool ModuleWindow::WindowFailed(const std::string& error)
{
    // A window that is gone ends the module quietly (a preview pane just vanishes).
    if (display_.StateOf(window_) == x11::WindowState::Gone)
        return false;
    ReportError("cannot draw into window " + std::to_string(window_) + ": " + error);
    exitCode_ = 1;
    return false;
}

}
