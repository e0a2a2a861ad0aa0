// SPDX-License-Identifier: MIT
#pragma once

// The scenes of the monitors beside the primary one while the saver runs.
//
// Each monitor gets a window over its whole area (a MonitorSurface of the window system's) and a
// scene of its own, fitted to the monitor's size (one scale both ways) and drawn frame for frame
// with the primary's. The scenes use the
// run's settings and the primary's backdrop; each has its own generator, so the monitors do not
// show the same lanes. They are silent: one bubble sound for the whole run comes from the primary.
// They take no input: the primary window holds the keyboard and the pointer, so a key or a
// movement over any monitor reaches it and ends the run. Closing takes every window away, and
// the monitors show what they showed before.

#include "core/saver/MonitorPlan.h"
#include "core/scene/FishScene.h"
#include "core/settings/Settings.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/saver/SaverScreen.h"
#include "qt/saver/SaverSurfaces.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fish {

class MonitorScenes {
public:
    MonitorScenes();
    ~MonitorScenes();
    MonitorScenes(const MonitorScenes&) = delete;
    MonitorScenes& operator=(const MonitorScenes&) = delete;

    // Prepares a scene for each plan (core/saver/MonitorPlan.h). Needs a running QGuiApplication
    // (the ticker's text).
    void Prepare(const std::vector<MonitorPlan>& plans);

    // Shows the windows and starts the scenes. Monitors whose window cannot be made are left out.
    void Show(SaverSurfaces& surfaces);

    // The frame driver's step for every monitor, around the primary's: before the frame, waits
    // until each monitor's server has read the last frame's pixels; after it, draws and sends each
    // monitor's frame; in the rest, looks at each window's news (uncovered: the whole frame goes
    // out again). A monitor whose window has gone or cannot be drawn is left out from then on.
    void AwaitPresented();
    void DrawFrames();
    void LookAtNews();

    // Takes the windows away and frees the scenes; safe to call more than once.
    void Close();

    // The monitors that show a scene now.
    std::size_t Count() const;
    // The scene of monitor i (for tests).
    const FishScene& Scene(std::size_t i) const;

private:
    struct Monitor;
    std::vector<std::unique_ptr<Monitor>> monitors_;
};

}
