// SPDX-License-Identifier: MIT
#pragma once

// The saver on Windows: the Win32 side of the core's saver run.
//
// The run is the core's (core/saver/SaverRun.h): the settings and their message, the seed, the
// start on the display (the switch to 800 x 600 with its guard, or the mode kept, or the box
// when there is no such mode), every monitor's scene, the sounds, the frames and the end, with
// the display mode put back however the run ends, are decided there, as on every platform. The
// system's side is a WinSaverSystem; this is the side of the windows (SaverWindows):
//   - a MonitorWindow over each monitor, the primary's owned by the application window and named
//     to a probing copy (which brings it forward: it is in front already); the primary's waits
//     for the desktop compositor before each frame (CompositorWait.h);
//   - the message box, captioned with the application title;
//   - the pointer, hidden from the moment the windows show until the process ends;
//   - the sound, wave resources through PlaySoundA;
//   - the rest between frames, a message loop in which every message passes the run's input
//     rule (AppMessage) before it is dispatched, a pointer over another monitor's window judged
//     where that window lies. WM_QUIT ends the run and is posted again for the loop outside. A
//     long rest (while the display is off) ends early once the display is on again.

#include "core/saver/SaverPlatform.h"
#include "core/saver/SaverRun.h"
#include "core/scene/FishScene.h"
#include "win32/saver/CompositorWait.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace fish::win32 {

class ApplicationWindow;
class MonitorWindow;

class TFishSaver final : private SaverWindows {
public:
    // Plays a wave resource by name; PlayWave by default. A null name stops the sound.
    using SoundCall = std::function<void(const char* name)>;

    // The display's modes, its monitors and the settings come from `system`; application, when
    // given, owns the primary monitor's window (which owns the others) and names it to a probing
    // copy.
    explicit TFishSaver(SaverSystem& system, ApplicationWindow* application = nullptr,
                        SoundCall sound = {});
    ~TFishSaver() override;
    TFishSaver(const TFishSaver&) = delete;
    TFishSaver& operator=(const TFishSaver&) = delete;

    // The run, to its end (at once after the message when there is no 800 x 600 mode); the exit
    // code (core/app/ExitCode.h).
    int Run();

    // Ends the run after the frame under way, as input does.
    void RequestEnd() { run_.RequestEnd(); }

    // The primary monitor's window while it is there; null before and after the run.
    HWND Handle() const;
    std::int64_t FramesDrawn() const { return run_.FramesDrawn(); }
    // The primary monitor's scene.
    const FishScene& Scene() const { return *run_.LeadScene(); }
    // Where the pointer was when the windows showed, in screen pixels.
    POINT StartPos() const { return StartPos_; }
    // The monitors beside the primary, as they show now: their windows and scenes.
    struct Others {
        const SaverRun& run;
        std::size_t Count() const { return run.OtherCount(); }
        HWND Window(std::size_t i) const;
        const FishScene& Scene(std::size_t i) const { return run.OtherScene(i); }
    };
    Others OtherMonitors() const { return {run_}; }

private:
    // SaverWindows
    void ShowMessage(const std::string& text) override;
    std::unique_ptr<MonitorView> MakeView(const ScreenArea& area, bool primary) override;
    std::optional<ScreenPoint> TakePointer() override;
    void WatchInput(InputRule& rule) override;
    void StartSound(const char* name) override;
    SaverNews Rest(std::chrono::milliseconds pause) override;

    ApplicationWindow* application_;
    HWND owner_;
    SoundCall sound_;
    MonitorWindow* primary_ = nullptr; // the run's view of the primary monitor, while it runs
    InputRule* rule_ = nullptr;        // the run's, from WatchInput on
    POINT StartPos_{};
    CompositorWait compositor_;
    SaverRun run_; // last, so it ends first: its views close while all of this is still here
};

}
