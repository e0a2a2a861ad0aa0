// SPDX-License-Identifier: MIT
#include "qt/module/ModuleWindow.h"

#include "core/report/Report.h"
#include "qt/app/StopSignals.h"
#include "qt/drawing/SceneSetup.h"
#include "qt/module/ModuleSceneOutput.h"

#include <chrono>
#include <string>

namespace fish {

ModuleWindow::ModuleWindow(x11::WindowConnection& display, x11::WindowId window,
                           x11::WindowPainter& painter, FishScene& scene, TickerPainter& ticker,
                           ModuleSceneOutput& host, x11::WindowSize size, StopSignals& stop,
                           PowerSource* power)
    : display_(display)
    , window_(window)
    , painter_(painter)
    , scene_(scene)
    , ticker_(ticker)
    , output_(host)
    , size_(size)
    , stop_(stop)
    , power_(power)
    // The server tells only of changes: a window covered whole before the module started would
    // say nothing until the cover moved. Its news count over this from now on.
    , seen_(display.SeenNow(window).value_or(true))
{}

bool ModuleWindow::FrameWanted()
{
    dark_ = !(seen_ && power_.Lit());
    return !dark_;
}

bool ModuleWindow::AwaitPresented()
{
    // The server must be done with the window's picture before the next frame is composed in it.
    if (painter_.AwaitServer())
        return true;
    return WindowFailed("an X error");
}

void ModuleWindow::Present()
{
    // The host has put the frame's changed areas; they go out now.
    painter_.FinishFrame();
}

std::optional<std::chrono::steady_clock::time_point> ModuleWindow::LastShown()
{
    return painter_.LastShown();
}

bool ModuleWindow::RestAndLook(std::chrono::milliseconds pause)
{
    if (!LookAtNews())
        return false;
    if (!dark_)
        return !stop_.WaitFor(pause);
    // Dark: drawn at once when the window shows again meanwhile; else the rest sleeps until the
    // window shows, a stop signal or the pause's end, whichever comes first. Other news (the
    // screen's word that the last frame was shown, say) only wakes it to look.
    const auto until = std::chrono::steady_clock::now() + pause;
    while (!(seen_ && power_.Lit()) && !stop_.Received()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= until ||
            !display_.AwaitEvent(std::chrono::ceil<std::chrono::milliseconds>(until - now),
                                 stop_.WakeFd()))
            break;
        if (!LookAtNews())
            return false;
    }
    return !stop_.Received();
}

bool ModuleWindow::LookAtNews()
{
    const x11::WindowNews news = display_.TakeNews(window_);
    if (news.destroyed || news.closeRequested)
        return false;
    if (!news.error.empty())
        return WindowFailed(news.error);
    if (news.resized && !(*news.resized == size_)) {
        // The art is prepared anew for the new size, once; the next frame is drawn whole, in
        // areas as before. The painter's memory may be written again only once the server has
        // read it.
        if (!painter_.AwaitServer())
            return WindowFailed("an X error");
        painter_.WindowResized();
        size_ = *news.resized;
        ResizeScene(scene_, ticker_, FitScene(size_.width, size_.height));
        output_.Attach(scene_);
    } else if (news.exposed) {
        // The last frame composed again, in pieces; they go out now, and the next frame waits
        // for the server to have read them.
        output_.PutAll();
        painter_.FinishFrame();
    }
    if (news.seen)
        seen_ = *news.seen;
    return true;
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
