// SPDX-License-Identifier: MIT
#include "win32/saver/TFishSaver.h"

#include "core/report/Report.h"
#include "core/saver/StartPlan.h"
#include "win32/app/Application.h"
#include "win32/drawing/GdiPicture.h"
#include "win32/modes/DisplayGuard.h"
#include "win32/modes/Monitors.h"
#include "win32/saver/AppMessage.h"
#include "win32/settings/SettingsLocation.h"
#include "win32/sound/WaveSound.h"

#include <mmsystem.h>
// The scene asks its host to PlaySound; the macro of that name would rename the method.
#undef PlaySound

#include <algorithm>

namespace fish::win32 {

TFishSaver::TFishSaver(ModeBackend& modes, ApplicationWindow* application,
                       fish::DisplayGuard* guard, SoundCall sound, MonitorList monitors)
    : application_(application)
    , owner_(application ? application->Handle() : nullptr)
    , modeSwitch_(modes, guard)
    , sound_(sound ? std::move(sound) : SoundCall([](const char* name) {
        if (name)
            PlayWave(name);
        else
            StopWave();
    }))
    , monitors_(monitors ? std::move(monitors) : MonitorList(ListMonitors))
{}

TFishSaver::~TFishSaver()
{
    // Whatever ended the run, the display goes back and the window closes.
    modeSwitch_.Restore();
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    else if (created_ && !closed_)
        FormClose();
}

void TFishSaver::Run()
{
    if (!FormCreate())
        return;
    FormShow();
    FormActivate();
}

bool TFishSaver::FormCreate()
{
    scene_.Random().SeedRandom();
    if (const Result<void> read = ReadSettings(parameters_, SettingsFileToRead()); !read)
        ReportError("the settings file " + read.Error() + "; the saver runs with the defaults");

    // Switching the primary display leaves every other monitor as it is: no switch hides one.
    const StartPlan plan = PlanStart(parameters_.SwitchDisplayMode, false, [this] {
        return modeSwitch_.HighestRefreshRate(kSaverWidth, kSaverHeight);
    });
    if (plan.Action == StartAction::NoModeBox) {
        // Nothing was switched and nothing is made: the run ends after the message.
        MessageBoxA(owner_, kNoModeMessage, kApplicationTitle, MB_OK);
        return false;
    }
    // The guard holds the mode in force before the switch, for a process that dies meanwhile. A
    // refused switch is not reported: the scene is then built for the screen as it is.
    if (plan.Action == StartAction::Switch)
        modeSwitch_.SwitchTo(kSaverWidth, kSaverHeight, plan.Frequency);
    const std::vector<ScreenArea> areas = monitors_();
    const ScreenArea primary =
        PrimaryArea(areas, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    windowX_ = primary.X;
    windowY_ = primary.Y;
    screenWidth_ = primary.Width;
    screenHeight_ = primary.Height;

    // At 800 x 600 the scene is drawn as it was made; a screen of any other size (the mode kept,
    // or a refused switch) shows the same motion fitted to it, one scale both ways.
    const SceneGeometry geometry = FitScene(screenWidth_, screenHeight_);
    ticker_.SetScale(geometry);
    ticker_.SetMessage(parameters_.Message);
    std::optional<Bitmap> custom;
    if (!parameters_.CustomPicture.empty())
        custom = LoadCustomPicture(parameters_.CustomPicture);
    scene_.PrepareScene(parameters_, geometry, std::move(custom),
                        ticker_.MessageWidth(parameters_.Message));
    scene_.SetOutput(this);
    if (!parameters_.Message.empty())
        tickerStrip_ = Bitmap(screenWidth_, screenHeight_ - scene_.WindowSceneHeight());

    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = Instance();
    windowClass.hIcon = LoadIconA(Instance(), "MAINICON");
    windowClass.hCursor = nullptr; // no pointer over the saver
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    window_ =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, kCaption, WS_POPUP, windowX_,
                        windowY_, screenWidth_, screenHeight_, owner_, nullptr, Instance(), this);
    if (!window_) {
        ReportError("could not make the saver's window");
        return false;
    }
    dc_ = GetDC(window_);
    // A copy started while the saver runs brings this window forward, which changes nothing: it
    // is in front already. (The hidden application window coming forward would end the saver.)
    if (application_)
        application_->SetMainWindow(window_);
    others_.Prepare(
        PlanOtherMonitors(areas, parameters_, scene_.BgIndex(), scene_.Random().RandomState()),
        window_);
    created_ = true;
    return true;
}

void TFishSaver::FormShow()
{
    UINT scratch = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 1, &scratch, 0);
    // Frames come every ~10 ms; the system's timer must be able to wake the loop that often.
    timerPeriod_ = timeBeginPeriod(1) == TIMERR_NOERROR;
    sound_("NIX"); // names no wave the program carries: a request that plays nothing
    GetCursorPos(&StartPos_);
    ShowCursor(FALSE);
    scene_.StartScene();
    // A topmost popup over the whole primary monitor, in front of everything; one over each other
    // monitor, which never takes the activation from it.
    SetWindowPos(window_, HWND_TOPMOST, windowX_, windowY_, screenWidth_, screenHeight_,
                 SWP_SHOWWINDOW);
    others_.Show();
    SetForegroundWindow(window_);
    SetFocus(window_);
}

void TFishSaver::FormActivate()
{
    sound_("BUBBLES"); // once at the start, whatever the sound setting says
    driver_.Run();
    modeSwitch_.Restore();
    if (window_ && IsWindow(window_))
        DestroyWindow(window_); // FormClose runs on its way out
}

void TFishSaver::FormClose()
{
    if (closed_)
        return;
    closed_ = true;
    driver_.RequestEnd();
    others_.Close();
    sound_(nullptr);
    UINT scratch = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &scratch, 0);
    if (timerPeriod_)
        timeEndPeriod(1);
    timerPeriod_ = false;
    scene_.SetOutput(nullptr);
    scene_.FreeBitmaps();
    tickerStrip_ = Bitmap();
}

void TFishSaver::Put(const Bitmap& picture, std::int32_t x, std::int32_t y, const Rect& area)
{
    const Rect inside = Intersect(area, picture.Bounds());
    if (inside.Empty() || !dc_)
        return;
    // The rows of the area are handed over as a picture of their own, as wide as the whole one:
    // its first row is the area's top, so no source row is counted from either end.
    const BITMAPINFO info = DibInfo(picture.Width(), inside.H);
    SetDIBitsToDevice(dc_, x + (inside.X - area.X), y + (inside.Y - area.Y),
                      static_cast<DWORD>(inside.W), static_cast<DWORD>(inside.H), inside.X, 0, 0,
                      static_cast<UINT>(inside.H), picture.Row(inside.Y), &info, DIB_RGB_COLORS);
}

// The window asks to be painted: the last frame where there is one (the background before the
// first), the message strip or the window's colour below.
void TFishSaver::FormPaint()
{
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window_, &paint);
    const Rect asked{paint.rcPaint.left, paint.rcPaint.top,
                     paint.rcPaint.right - paint.rcPaint.left,
                     paint.rcPaint.bottom - paint.rcPaint.top};
    const std::int32_t sceneRows = scene_.WindowSceneHeight();
    const Rect sceneArea{0, 0, screenWidth_, sceneRows};
    const Rect inScene = Intersect(asked, sceneArea);
    if (!closed_) {
        const Bitmap& shown = frameShown_ ? scene_.SceneBmp() : scene_.BgPic().Graphic;
        Put(shown, inScene.X, inScene.Y, inScene);
    }
    const Rect below = Intersect(asked, {0, sceneRows, screenWidth_, screenHeight_ - sceneRows});
    if (!below.Empty()) {
        if (!tickerStrip_.Empty()) {
            Put(tickerStrip_, below.X, below.Y, {below.X, below.Y - sceneRows, below.W, below.H});
        } else {
            const RECT fill{below.X, below.Y, below.X + below.W, below.Y + below.H};
            FillRect(target, &fill, GetSysColorBrush(COLOR_BACKGROUND));
        }
    }
    EndPaint(window_, &paint);
}

void TFishSaver::PlaySound(std::string_view name)
{
    sound_(std::string(name).c_str());
}

void TFishSaver::ShowScene(const Bitmap& scene, std::span<const Rect> changed)
{
    frameShown_ = true;
    for (const Rect& area : changed)
        Put(scene, area.X, area.Y, area);
}

void TFishSaver::ShowTicker(std::int32_t tickerX)
{
    if (tickerStrip_.Empty())
        return;
    ticker_.PaintInto(tickerStrip_, tickerX);
    Put(tickerStrip_, 0, scene_.WindowSceneHeight(), tickerStrip_.Bounds());
}

bool TFishSaver::AwaitPresented()
{
    // GDI has put every pixel by the time the calls return; a window that is gone ends the run.
    return !closed_ && window_ && IsWindow(window_);
}

void TFishSaver::Present()
{
    // The other monitors' frames, drawn after the primary's.
    others_.DrawFrames();
    GdiFlush();
}

bool TFishSaver::RestAndLook(std::chrono::milliseconds pause)
{
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + pause;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(message.wParam));
                RequestEnd();
                return false;
            }
            // Every message the loop takes passes the input rules before it is dispatched; a
            // pointer over another monitor's window is judged where that window lies.
            POINT origin{0, 0};
            if (message.hwnd && message.hwnd != window_ && others_.Owns(message.hwnd))
                ClientToScreen(message.hwnd, &origin);
            if (AppMessage(message.message, message.wParam, message.lParam, StartPos_, origin))
                RequestEnd();
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (driver_.Ended() || closed_)
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

LRESULT CALLBACK TFishSaver::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<TFishSaver*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TFishSaver*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    return self ? self->Handle(window, message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT TFishSaver::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // Sent, never posted: the loss of activation is judged here.
        if (created_ && !closed_ && AppMessage(message, wParam, lParam, StartPos_))
            RequestEnd();
        break;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_ERASEBKGND:
        return 1; // every pixel is painted
    case WM_PAINT:
        FormPaint();
        return 0;
    case WM_CLOSE:
        // A close from outside ends the loop like input does; the loop then puts the display back
        // and closes the window.
        RequestEnd();
        return 0;
    case WM_DESTROY:
        if (dc_)
            ReleaseDC(window, dc_);
        dc_ = nullptr;
        FormClose();
        window_ = nullptr;
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}
