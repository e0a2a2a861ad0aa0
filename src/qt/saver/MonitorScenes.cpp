// SPDX-License-Identifier: MIT
#include "qt/saver/MonitorScenes.h"

#include "qt/drawing/SceneSetup.h"
#include "qt/module/ModuleSceneHost.h"
#include "x11/window/CoverWindow.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

#include "core/report/Report.h"

#include <string>

namespace fish {

// One monitor: its own connection (so its window's news are its own), window, painter, scene.
struct MonitorScenes::Monitor {
    ScreenArea area;
    TickerPainter ticker;
    FishScene scene;
    std::unique_ptr<x11::WindowConnection> display;
    x11::WindowId window = 0;
    std::unique_ptr<x11::WindowPainter> painter;
    std::unique_ptr<ModuleSceneHost> host;

    ~Monitor() { Close(); }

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

void MonitorScenes::Prepare(const std::vector<MonitorPlan>& plans)
{
    Close();
    for (const MonitorPlan& plan : plans) {
        auto monitor = std::make_unique<Monitor>();
        monitor->area = plan.Area;
        monitor->scene.Random().SeedRandomWith(plan.Seed);
        PrepareSceneFromSettings(monitor->scene, monitor->ticker, plan.Settings, plan.Geometry);
        monitors_.push_back(std::move(monitor));
    }
}

void MonitorScenes::Show()
{
    std::vector<std::unique_ptr<Monitor>> shown;
    for (auto& monitor : monitors_) {
        const ScreenArea& a = monitor->area;
        monitor->display = x11::WindowConnection::Open();
        if (monitor->display)
            monitor->window =
                x11::CreateCoverWindow(*monitor->display, a.X, a.Y, a.Width, a.Height);
        if (monitor->window && monitor->display->Watch(monitor->window)) {
            if (auto painter = x11::WindowPainter::Open(*monitor->display, monitor->window))
                monitor->painter = std::move(*painter);
        }
        if (!monitor->painter) {
            ReportError("cannot cover the monitor at " + std::to_string(a.Width) + "x" +
                        std::to_string(a.Height) + "+" + std::to_string(a.X) + "+" +
                        std::to_string(a.Y) + "; it is left as it is");
            monitor->Close();
            continue;
        }
        monitor->host = std::make_unique<ModuleSceneHost>(*monitor->painter, monitor->ticker);
        monitor->host->Attach(monitor->scene);
        monitor->scene.SetHost(monitor->host.get());
        monitor->scene.StartScene();
        shown.push_back(std::move(monitor));
    }
    monitors_ = std::move(shown);
}

void MonitorScenes::AwaitPresented()
{
    std::erase_if(monitors_, [](const std::unique_ptr<Monitor>& monitor) {
        if (monitor->painter->AwaitServer())
            return false;
        monitor->Close();
        return true;
    });
}

void MonitorScenes::DrawFrames()
{
    for (auto& monitor : monitors_) {
        monitor->scene.DrawFrame();
        monitor->painter->FinishFrame();
    }
}

void MonitorScenes::LookAtNews()
{
    std::erase_if(monitors_, [](const std::unique_ptr<Monitor>& monitor) {
        const x11::WindowNews news = monitor->display->TakeNews(monitor->window);
        if (news.destroyed || !news.error.empty()) {
            monitor->Close();
            return true;
        }
        if (news.exposed)
            monitor->host->PutAll();
        return false;
    });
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
    return monitors_[i]->scene;
}

}
