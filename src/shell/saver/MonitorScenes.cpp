// SPDX-License-Identifier: MIT
#include "shell/saver/MonitorScenes.h"

#include "shell/host/ModuleSceneHost.h"
#include "shell/scene/SceneSetup.h"
#include "x11/host/CoverWindow.h"
#include "x11/host/HostDisplay.h"
#include "x11/host/WindowPainter.h"

#include <cstdio>

namespace fish {

// One monitor: its own connection (so its window's news are its own), window, painter, scene.
struct MonitorScenes::Monitor {
    ScreenArea area;
    TickerPainter ticker;
    FishScene scene;
    std::unique_ptr<x11::HostDisplay> display;
    x11::WindowId window = 0;
    std::unique_ptr<x11::WindowPainter> painter;
    std::unique_ptr<ModuleSceneHost> host;

    // Erasing a monitor from the list, or dropping one that failed to open, therefore also closes
    // its window.
    ~Monitor() { Close(); }

    // Undoes Show in reverse: host, painter, window, connection. The window goes while its
    // connection is still open. Each step copes with a part that was never made, so a half-opened
    // monitor can be closed, and closed again by the destructor.
    void Close()
    {
        if (host) {
            scene.SetHost(nullptr);
            host.reset(); // the scene leaves the painter's memory first
        }
        painter.reset();
        if (display && window)
            x11::DestroyCoverWindow(*display, window);
        window = 0;
        display.reset();
        scene.FreeBitmaps();
    }
};

MonitorScenes::MonitorScenes() = default;

MonitorScenes::~MonitorScenes()
{
    Close();
}

// Makes a scene for each area without opening a window; Show does that. The settings are a copy,
// so setting the background leaves the caller's alone. bgIndex counts from 1: 1 gives background
// 0, and 0 gives -1.
void MonitorScenes::Prepare(const std::vector<ScreenArea>& areas, Parametertype settings, std::uint8_t bgIndex,
                            std::uint32_t seed)
{
    Close();
    // The primary's backdrop, whatever "random" chose for it.
    settings.Background = std::int32_t(bgIndex) - 1;
    std::uint32_t number = 0;
    for (const ScreenArea& area : areas) {
        // An area without a size gets no scene and uses up no number.
        if (area.Width <= 0 || area.Height <= 0)
            continue;
        auto monitor = std::make_unique<Monitor>();
        monitor->area = area;
        // Gives each monitor its own random sequence. The sum wraps at 32 bits: with seed 0 the
        // first monitor gets 0x9E3779B9 and the second 0x3C6EF372.
        monitor->scene.Random().SeedRandomWith(seed + 0x9E3779B9u * ++number);
        PrepareSceneFromSettings(monitor->scene, monitor->ticker, settings, FitScene(area.Width, area.Height));
        monitors_.push_back(std::move(monitor));
    }
}

// Covers the prepared monitors and keeps those that worked, so Count may be smaller afterwards and
// the indexes may shift.
void MonitorScenes::Show()
{
    std::vector<std::unique_ptr<Monitor>> shown;
    for (auto& monitor : monitors_) {
        const ScreenArea& a = monitor->area;
        monitor->display = x11::HostDisplay::Open();
        if (monitor->display)
            monitor->window = x11::CreateCoverWindow(*monitor->display, a.X, a.Y, a.Width, a.Height);
        // Each step runs only when the one before it succeeded, so the single test of the painter
        // below catches a failure at any of them.
        if (monitor->window && monitor->display->Watch(monitor->window))
            monitor->painter = std::make_unique<x11::WindowPainter>(*monitor->display, monitor->window);
        if (!monitor->painter || !monitor->painter->Ready()) {
            std::fprintf(stderr, "fishsaver: cannot cover the monitor at %dx%d+%d+%d; it is left as it is\n",
                         a.Width, a.Height, a.X, a.Y);
            monitor->Close();
            continue;
        }
        monitor->host = std::make_unique<ModuleSceneHost>(*monitor->painter, monitor->ticker);
        monitor->host->Attach(monitor->scene);
        // The scene has its host before it starts, so what it shows on starting has somewhere to
        // go.
        monitor->scene.SetHost(monitor->host.get());
        monitor->scene.StartScene();
        shown.push_back(std::move(monitor));
    }
    monitors_ = std::move(shown);
}

void MonitorScenes::DrawFrames()
{
    for (auto it = monitors_.begin(); it != monitors_.end();) {
        Monitor& monitor = **it;
        // Prepared but not yet shown: there is nothing to draw into.
        if (!monitor.host) {
            ++it;
            continue;
        }
        monitor.scene.DrawFrame();
        // Waits until the server has read the frame's pixels, so the next frame may write them.
        const x11::WindowNews news = monitor.display->TakeNews(monitor.window);
        if (news.destroyed || !news.error.empty()) {
            monitor.Close();
            // Only this monitor ends; the others go on. The reference monitor is dead after the
            // erase, and the iterator returned already points at the next one, so the loop must
            // not advance it again.
            it = monitors_.erase(it);
            continue;
        }
        // An uncovered window has lost its picture, so the whole frame is put and not just the
        // parts that changed.
        if (news.exposed)
            monitor.host->PutAll();
        ++it;
    }
}

void MonitorScenes::Close()
{
    for (auto& monitor : monitors_)
        monitor->Close();
    monitors_.clear();
}

std::size_t MonitorScenes::Count() const
{
    return monitors_.size();
}

const FishScene& MonitorScenes::Scene(std::size_t i) const
{
    // The index is not checked and must be below Count. The reference ends when the monitor is
    // dropped, which DrawFrames may do.
    return monitors_[i]->scene;
}

}
