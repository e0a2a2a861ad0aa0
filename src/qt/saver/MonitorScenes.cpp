// SPDX-License-Identifier: MIT
#include "qt/saver/MonitorScenes.h"

#include "core/report/Report.h"
#include "qt/drawing/SceneSetup.h"

#include <string>

namespace fish {

// One monitor: its scene, shown on a surface of the window system's.
struct MonitorScenes::Monitor {
    ScreenArea area;
    TickerPainter ticker;
    FishScene scene;
    std::unique_ptr<MonitorSurface> surface;

    ~Monitor() { Close(); }

    // Runs twice for a dropped monitor: the second time, from the destructor, there is no surface
    // left to undo.
    void Close()
    {
        if (surface) {
            // The output belongs to the surface, so the scene lets go of it first.
            scene.SetOutput(nullptr);
            surface.reset(); // the scene leaves the surface's memory first
        }
        // Must follow the surface's end: CoverMonitor forbids freeing the scene while its surface
        // lives.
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
        // On the heap, so that scene and ticker, which the surface is given by reference, keep
        // their addresses when the pointer moves to another vector.
        auto monitor = std::make_unique<Monitor>();
        monitor->area = plan.Area;
        monitor->scene.Random().SeedRandomWith(plan.Seed);
        PrepareSceneFromSettings(monitor->scene, monitor->ticker, plan.Settings, plan.Geometry);
        monitors_.push_back(std::move(monitor));
    }
}

// Leaves only monitors that have a surface, which the frame steps below use without a null check.
// With three monitors and the second refused, Count() becomes 2 and Scene(1) is the third.
void MonitorScenes::Show(SaverSurfaces& surfaces)
{
    std::vector<std::unique_ptr<Monitor>> shown;
    for (auto& monitor : monitors_) {
        const ScreenArea& a = monitor->area;
        monitor->surface = surfaces.CoverMonitor(a, monitor->scene, monitor->ticker);
        if (!monitor->surface) {
            ReportError("cannot cover the monitor at " + std::to_string(a.Width) + "x" +
                        std::to_string(a.Height) + "+" + std::to_string(a.X) + "+" +
                        std::to_string(a.Y) + "; it is left as it is");
            monitor->Close();
            continue;
        }
        monitor->scene.SetOutput(&monitor->surface->Output());
        monitor->scene.StartScene();
        shown.push_back(std::move(monitor));
    }
    monitors_ = std::move(shown);
}

void MonitorScenes::AwaitPresented()
{
    // The predicate closes a monitor whose surface fails, then has it erased; the others keep
    // their order.
    std::erase_if(monitors_, [](const std::unique_ptr<Monitor>& monitor) {
        if (monitor->surface->AwaitPresented())
            return false;
        monitor->Close();
        return true;
    });
}

void MonitorScenes::DrawFrames()
{
    for (auto& monitor : monitors_) {
        // Drawing fills the surface through the scene's output, so Present comes after it.
        monitor->scene.DrawFrame();
        monitor->surface->Present();
    }
}

void MonitorScenes::LookAtNews()
{
    std::erase_if(monitors_, [](const std::unique_ptr<Monitor>& monitor) {
        if (monitor->surface->LookAtNews())
            return false;
        monitor->Close();
        return true;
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

// The index is not checked: i must be below Count(), and it shifts when an earlier monitor is
// dropped.
const FishScene& MonitorScenes::Scene(std::size_t i) const
{
    return monitors_[i]->scene;
}

}
