// SPDX-License-Identifier: MIT
#include "win32/saver/TFishSaver.h"

#include "core/app/ExitCode.h"
#include "core/report/Report.h"
#include "win32/app/Application.h"
#include "win32/saver/AppMessage.h"
#include "win32/saver/MonitorWindow.h"
#include "win32/sound/WaveSound.h"

#include <mmsystem.h>

#include <chrono>

namespace fish::win32 {

TFishSaver::TFishSaver(SaverSystem& system, ApplicationWindow* application, SoundCall sound)
    : application_(application)
    , owner_(application ? application->Handle() : nullptr)
    , sound_(sound ? std::move(sound) : SoundCall([](const char* name) {
        if (name)
            PlayWave(name);
        else
            StopWave();
    }))
    , run_(system)
{}

TFishSaver::~TFishSaver() = default;

int TFishSaver::Run()
{
    // Frames come every ~10 ms; the system's timer must be able to wake the rest that often.
    const bool timerPeriod = timeBeginPeriod(1) == TIMERR_NOERROR;
    const SaverEnd end = run_.Run(*this);
    if (timerPeriod)
        timeEndPeriod(1);
    // The run has closed its views.
    primary_ = nullptr;
    rule_ = nullptr;
    return ExitCodeOf(end);
}

HWND TFishSaver::Handle() const
{
    return primary_ ? primary_->Handle() : nullptr;
}

HWND TFishSaver::Others::Window(std::size_t i) const
{
    // Every view of the run is one this saver made (MakeView).
    return static_cast<const MonitorWindow&>(run.OtherView(i)).Handle();
}

void TFishSaver::ShowMessage(const std::string& text)
{
    win32::ShowMessage(owner_, text);
}

std::unique_ptr<MonitorView> TFishSaver::MakeView(const ScreenArea& area, bool primary)
{
    // The other monitors' windows belong to the primary's: they stay in front with it.
    HWND owner = primary || !primary_ ? owner_ : primary_->Handle();
    auto window =
        std::make_unique<MonitorWindow>(area, primary, owner, primary ? &compositor_ : nullptr);
    if (!window->Handle()) {
        if (primary)
            ReportError("could not make the saver's window");
        return nullptr;
    }
    if (primary) {
        primary_ = window.get();
        // A copy started while the saver runs brings this window forward, which changes nothing:
        // it is in front already. (The hidden application window coming forward would end it.)
        if (application_)
            application_->SetMainWindow(window->Handle());
    }
    return window;
}

std::optional<ScreenPoint> TFishSaver::TakePointer()
{
    GetCursorPos(&StartPos_);
    ShowCursor(FALSE);
    return ScreenPoint{StartPos_.x, StartPos_.y};
}

void TFishSaver::WatchInput(InputRule& rule)
{
    rule_ = &rule;
    if (primary_)
        primary_->WatchInput(rule);
}

void TFishSaver::StartSound(const char* name)
{
    sound_(name);
}

SaverNews TFishSaver::Rest(std::chrono::milliseconds pause)
{
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + pause;
    const bool wanted = primary_ && primary_->FrameWanted();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                return SaverNews::Ended;
            }
            // Every message the loop takes passes the input rule before it is dispatched. A
            // pointer's place comes in its window's client coordinates: on the screen it lies
            // that window's origin further.
            if (rule_) {
                POINT origin{0, 0};
                if (message.hwnd && message.message == WM_MOUSEMOVE)
                    ClientToScreen(message.hwnd, &origin);
                AppMessage(*rule_, message.message, message.wParam, message.lParam, origin);
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The run sees the end itself, and the display that comes on again or a close.
        if ((rule_ && rule_->Ended()) || run_.Ended())
            return SaverNews::None;
        if (primary_ && (primary_->FrameWanted() != wanted || !primary_->LookAtNews()))
            return SaverNews::None;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return SaverNews::None;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

}
