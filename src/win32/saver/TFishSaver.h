// SPDX-License-Identifier: MIT
#pragma once

// The saver's full-screen window on Windows.
//
// Run() is its whole life, in this order:
//   FormCreate   seed the scene's generator, read the settings, decide the start by the core's
//                rule (core/saver/StartPlan.h): switch the display to 800 x 600 at the highest
//                rate it offers, or with "Switch display mode" 0 keep the mode, or (no such
//                mode) show the message box and end with nothing switched; then prepare the
//                scene for the primary monitor as it now is, fitted to it, and a silent one for
//                each other monitor (core/saver/MonitorPlan.h);
//   FormShow     tell the system a screen saver runs, cover every monitor with a topmost popup,
//                hide the pointer, note where it is, place the sprites;
//   FormActivate the main loop: a FrameDriver with this window as its presenter and shell, so
//                each frame goes to the screen (only the areas that changed, SetDIBitsToDevice),
//                on every monitor, then a 10 ms rest that handles every waiting message, until
//                input on any monitor (AppMessage),
//                a close from outside or a failed frame ends it; then the display mode is put back
//                and the window closes;
//   FormClose    the sound stops, the system is told no screen saver runs, the buffers are freed.
// Motion is counted per frame, not per unit of time, so the speed follows the loop's frame rate.
// A guard process, when given, puts the display mode back should this process die first.

#include "core/loop/FrameDriver.h"
#include "core/modes/DisplayGuard.h"
#include "core/modes/ModeBackend.h"
#include "core/modes/ModeSwitch.h"
#include "core/saver/MonitorPlan.h"
#include "core/scene/FishScene.h"
#include "core/scene/SceneOutput.h"
#include "core/settings/Settings.h"
#include "win32/drawing/TickerText.h"
#include "win32/saver/MonitorScenes.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fish::win32 {

class ApplicationWindow;

class TFishSaver : private SceneOutput, private FramePresenter, private FrameRest {
public:
    // Plays a wave resource by name; PlayWave by default. A null name stops the sound.
    using SoundCall = std::function<void(const char* name)>;
    // The monitors, the primary first; ListMonitors by default.
    using MonitorList = std::function<std::vector<ScreenArea>()>;

    // modes is the display's mode list and switch; application, when given, owns the window and
    // names it to a probing copy; guard, when given, is started just before the switch and
    // dismissed after the switch back.
    TFishSaver(ModeBackend& modes, ApplicationWindow* application,
               fish::DisplayGuard* guard = nullptr, SoundCall sound = {},
               MonitorList monitors = {});
    ~TFishSaver() override;
    TFishSaver(const TFishSaver&) = delete;
    TFishSaver& operator=(const TFishSaver&) = delete;

    // FormCreate, FormShow and FormActivate, in that order; returns when the run is over (at
    // once when the saver cannot run: no 800 x 600 mode, the message has then been shown).
    void Run();

    // Ends the main loop after the frame under way, as input does.
    void RequestEnd() { driver_.RequestEnd(); }

    HWND Handle() const { return window_; }
    std::int64_t FramesDrawn() const { return driver_.FramesDrawn(); }
    const FishScene& Scene() const { return scene_; }
    POINT StartPos() const { return StartPos_; }
    // The scenes of the other monitors.
    const MonitorScenes& OtherMonitors() const { return others_; }

    // The window's caption and class.
    static constexpr const char* kCaption = "FishSaver";
    static constexpr const char* kClassName = "TFishSaver";

private:
    bool FormCreate();
    void FormShow();
    void FormActivate();
    void FormClose();
    void FormPaint();

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // SceneOutput
    void PlaySound(std::string_view name) override;
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

    // FramePresenter: GDI puts the pixels synchronously; Present flushes its batch.
    bool AwaitPresented() override;
    void Present() override;

    // FrameRest: the pause, in which every waiting message is handled.
    bool RestAndLook(std::chrono::milliseconds pause) override;

    // Copies an area of a picture to the window, pixel for pixel.
    void Put(const Bitmap& picture, std::int32_t x, std::int32_t y, const Rect& area);

    ApplicationWindow* application_;
    HWND owner_;
    ModeSwitch modeSwitch_; // the run's switch, its guard and the mode to come back to
    SoundCall sound_;
    MonitorList monitors_;
    Parametertype parameters_; // the run's settings, read from the file in FormCreate
    FishScene scene_;
    TickerText ticker_;
    Bitmap tickerStrip_;   // the message strip below the scene, at the scene's scale
    MonitorScenes others_; // every monitor but the primary
    HWND window_ = nullptr;
    HDC dc_ = nullptr;         // the window's own device context (CS_OWNDC)
    POINT StartPos_{};         // the pointer when the window was shown
    std::int32_t windowX_ = 0; // the primary monitor's area: the window covers it
    std::int32_t windowY_ = 0;
    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    bool created_ = false;
    bool closed_ = false;
    bool frameShown_ = false;
    bool timerPeriod_ = false;
    FrameDriver driver_{scene_, *this, *this};
};

}
