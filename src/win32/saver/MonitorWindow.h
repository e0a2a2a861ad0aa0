// SPDX-License-Identifier: MIT
#pragma once

// One monitor's window while the saver runs on Windows: the view the core's run shows a scene in
// (core/saver/SaverPlatform.h), a topmost popup over the monitor's whole area without a pointer.
//
//   FormCreate  the window is made, hidden, when the run asks for a view;
//   FormShow    it comes in front of everything over its monitor with the scene it is given.
//               The primary monitor's window takes the activation and the keyboard; another
//               monitor's never does, so a key pressed anywhere reaches the primary's;
//   FormPaint   what the system asks to see: the last frame (the backdrop before the first),
//               the message strip or the desktop's colour below it;
//   FormClose   the window is gone (the run closed the view, or the system destroyed it).
// Each frame's changed areas go to the window as the scene composes them, pixel for pixel
// (SetDIBitsToDevice into the window's own device context). GDI has put them by the time the
// calls return; before the next frame the primary's window waits for the compositor to have
// shown them (CompositorWait.h), so that one frame goes out per refresh.
//
// No frame is wanted while the system says the display is off (its display-state notification,
// GUID_CONSOLE_DISPLAY_STATE, which it sends every window that asks, the state in force first).
// A dimmed display still shows the scene; a state this program does not know changes nothing.
//
// The activation messages are sent to a window, never posted, so the message loop never sees
// them: the primary's window hands them to the run's input rule itself (AppMessage). A close
// from outside is news: the run ends (the primary's) or goes on without the monitor.

#include "core/picture/Bitmap.h"
#include "core/saver/InputRule.h"
#include "core/saver/MonitorPlan.h"
#include "core/saver/SaverPlatform.h"
#include "core/scene/SceneOutput.h"
#include "win32/drawing/TickerText.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace fish::win32 {

class CompositorWait;

class MonitorWindow final : public MonitorView, private SceneOutput {
public:
    // The window's caption, and the classes of the primary's window and of another monitor's.
    static constexpr const char* kCaption = "FishSaver";
    static constexpr const char* kClassName = "TFishSaver";
    static constexpr const char* kMonitorClassName = "TFishSaverMonitor";

    // Makes the window over `area`, hidden, owned by `owner` (may be null); Handle() is null when
    // it could not be made. compositor, when given, is waited for before each frame.
    MonitorWindow(const ScreenArea& area, bool primary, HWND owner,
                  CompositorWait* compositor = nullptr);
    // Destroys the window: the monitor shows again what it showed before.
    ~MonitorWindow() override;
    MonitorWindow(const MonitorWindow&) = delete;
    MonitorWindow& operator=(const MonitorWindow&) = delete;

    // The window while it is there; null before it is made and once it is gone.
    HWND Handle() const { return window_; }

    // From now on the activation messages the window is sent go to `rule` (the primary's).
    void WatchInput(InputRule& rule) { rule_ = &rule; }

    // MonitorView
    std::int32_t SetTicker(const SceneGeometry& geometry, const std::string& message) override;
    bool Show(FishScene& scene) override;
    SceneOutput& Output() override { return *this; }
    bool FrameWanted() override { return lit_; }
    bool AwaitPresented() override;
    void Present() override;
    // The primary's frames go out with the compositor's (CompositorWait::LastShown).
    std::optional<std::chrono::steady_clock::time_point> LastShown() override;
    bool LookAtNews() override;

private:
    void FormCreate(HWND owner);
    void FormPaint();
    void FormClose();
    // A power setting's news (WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE).
    void PowerSettingChanged(const POWERBROADCAST_SETTING& setting);

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // SceneOutput. (The run's one sound is never asked of a view.)
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

    // Copies an area of a picture to the window at (x, y), pixel for pixel.
    void Put(const Bitmap& picture, std::int32_t x, std::int32_t y, const Rect& area);

    ScreenArea area_;
    bool primary_;
    FishScene* scene_ = nullptr; // the scene it shows, from FormShow on
    TickerText ticker_;
    Bitmap strip_; // the message strip below the scene, at the scene's scale
    HWND window_ = nullptr;
    HDC dc_ = nullptr; // the window's own device context (CS_OWNDC)
    InputRule* rule_ = nullptr;
    CompositorWait* compositor_;
    HPOWERNOTIFY displayState_ = nullptr; // the display-state notification asked for
    bool lit_ = true;                     // the display shows what the window puts
    bool frameShown_ = false;
    bool closeAsked_ = false;
};

}
