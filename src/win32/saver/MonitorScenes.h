// SPDX-License-Identifier: MIT
#pragma once

// The scenes of the monitors beside the primary one while the saver runs on Windows.
//
// Each monitor gets a topmost popup over its whole area and the scene its plan names
// (core/saver/MonitorPlan.h), drawn frame for frame with the primary's and silent. The windows
// never take activation or the keyboard: the primary window keeps both, so a key pressed anywhere
// reaches it. A pointer move over one of them is judged in screen coordinates. Closing
// destroys every window, and the monitors show what they showed before.

#include "core/saver/MonitorPlan.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace fish {
class FishScene;
}

namespace fish::win32 {

class MonitorScenes {
public:
    MonitorScenes();
    ~MonitorScenes();
    MonitorScenes(const MonitorScenes&) = delete;
    MonitorScenes& operator=(const MonitorScenes&) = delete;

    // Prepares a scene for each plan; owner owns the windows to come.
    void Prepare(const std::vector<MonitorPlan>& plans, HWND owner);

    // Shows the windows and starts the scenes. A monitor whose window cannot be made is left out.
    void Show();

    // One frame on every monitor.
    void DrawFrames();

    // Whether `window` is one of the monitors' windows.
    bool Owns(HWND window) const;

    // Destroys the windows and frees the scenes; safe to call more than once.
    void Close();

    // The monitors that show a scene now, and their windows and scenes (for tests).
    std::size_t Count() const;
    HWND Window(std::size_t i) const;
    const FishScene& Scene(std::size_t i) const;

    static constexpr const char* kClassName = "TFishSaverMonitor";

private:
    struct Monitor;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<std::unique_ptr<Monitor>> monitors_;
    HWND owner_ = nullptr;
};

}
