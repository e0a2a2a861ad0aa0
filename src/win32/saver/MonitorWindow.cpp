// SPDX-License-Identifier: MIT
#include "win32/saver/MonitorWindow.h"

#include "core/scene/FishScene.h"
#include "win32/app/Application.h"
#include "win32/drawing/GdiPicture.h"
#include "win32/saver/AppMessage.h"
#include "win32/saver/CompositorWait.h"

#include <cstring>

namespace fish::win32 {

namespace {

// The display's state as a power setting: 0 off, 1 on, 2 dimmed (winnt.h's
// GUID_CONSOLE_DISPLAY_STATE, here so that no library need define it).
constexpr GUID kConsoleDisplayState{
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

}

MonitorWindow::MonitorWindow(const ScreenArea& area, bool primary, HWND owner,
                             CompositorWait* compositor)
    : area_(area)
    , primary_(primary)
    , compositor_(compositor)
{
    FormCreate(owner);
}

MonitorWindow::~MonitorWindow()
{
    if (window_ && IsWindow(window_))
        DestroyWindow(window_); // FormClose runs on its way out
}

void MonitorWindow::FormCreate(HWND owner)
{
    const char* className = primary_ ? kClassName : kMonitorClassName;
    WNDCLASSA windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = Instance();
    windowClass.hIcon = LoadIconA(Instance(), "MAINICON");
    windowClass.hCursor = nullptr; // no pointer over the saver
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass); // a second registration in one process fails harmlessly
    const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (primary_ ? 0 : WS_EX_NOACTIVATE);
    window_ = CreateWindowExA(exStyle, className, kCaption, WS_POPUP, area_.X, area_.Y, area_.Width,
                              area_.Height, owner, nullptr, Instance(), this);
    if (!window_)
        return;
    dc_ = GetDC(window_);
    displayState_ = RegisterPowerSettingNotification(window_, &kConsoleDisplayState,
                                                     DEVICE_NOTIFY_WINDOW_HANDLE);
}

std::int32_t MonitorWindow::SetTicker(const SceneGeometry& geometry, const std::string& message)
{
    ticker_.SetScale(geometry);
    ticker_.SetMessage(message);
    return ticker_.MessageWidth(message);
}

// FormShow: in front of everything over the monitor, with the scene it is given.
bool MonitorWindow::Show(FishScene& scene)
{
    if (!window_)
        return false;
    scene_ = &scene;
    const SceneGeometry& geometry = scene.Geometry();
    if (!scene.Message().empty())
        strip_ = Bitmap(geometry.WindowWidth, geometry.WindowHeight - scene.WindowSceneHeight());
    SetWindowPos(window_, HWND_TOPMOST, area_.X, area_.Y, area_.Width, area_.Height,
                 SWP_SHOWWINDOW | (primary_ ? 0 : SWP_NOACTIVATE));
    if (primary_) {
        SetForegroundWindow(window_);
        SetFocus(window_);
    }
    return true;
}

bool MonitorWindow::AwaitPresented()
{
    // GDI has put every pixel by the time the calls return; a window that is gone takes no more.
    if (!window_ || !IsWindow(window_))
        return false;
    if (compositor_)
        compositor_->Await();
    return true;
}

std::optional<std::chrono::steady_clock::time_point> MonitorWindow::LastShown()
{
    return compositor_ ? compositor_->LastShown() : std::nullopt;
}

void MonitorWindow::Present()
{
    GdiFlush();
}

bool MonitorWindow::LookAtNews()
{
    return window_ && !closeAsked_;
}

void MonitorWindow::Put(const Bitmap& picture, std::int32_t x, std::int32_t y, const Rect& area)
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

void MonitorWindow::ShowScene(const Bitmap& scene, std::span<const Rect> changed)
{
    frameShown_ = true;
    for (const Rect& area : changed)
        Put(scene, area.X, area.Y, area);
}

void MonitorWindow::ShowTicker(std::int32_t tickerX)
{
    if (strip_.Empty())
        return;
    ticker_.PaintInto(strip_, tickerX);
    Put(strip_, 0, scene_->WindowSceneHeight(), strip_.Bounds());
}

void MonitorWindow::FormPaint()
{
    PAINTSTRUCT paint;
    HDC target = BeginPaint(window_, &paint);
    const Rect asked{paint.rcPaint.left, paint.rcPaint.top,
                     paint.rcPaint.right - paint.rcPaint.left,
                     paint.rcPaint.bottom - paint.rcPaint.top};
    const std::int32_t sceneRows = scene_ ? scene_->WindowSceneHeight() : 0;
    if (scene_) {
        const Bitmap& shown = frameShown_ ? scene_->SceneBmp() : scene_->BgPic().Graphic;
        const Rect inScene = Intersect(asked, {0, 0, area_.Width, sceneRows});
        Put(shown, inScene.X, inScene.Y, inScene);
    }
    const Rect below = Intersect(asked, {0, sceneRows, area_.Width, area_.Height - sceneRows});
    if (!below.Empty()) {
        if (!strip_.Empty()) {
            Put(strip_, below.X, below.Y, {below.X, below.Y - sceneRows, below.W, below.H});
        } else {
            const RECT fill{below.X, below.Y, below.X + below.W, below.Y + below.H};
            FillRect(target, &fill, GetSysColorBrush(COLOR_BACKGROUND));
        }
    }
    EndPaint(window_, &paint);
}

void MonitorWindow::PowerSettingChanged(const POWERBROADCAST_SETTING& setting)
{
    if (!IsEqualGUID(setting.PowerSetting, kConsoleDisplayState) ||
        setting.DataLength < sizeof(DWORD))
        return;
    DWORD state = 0;
    std::memcpy(&state, setting.Data, sizeof state);
    switch (state) {
    case 0:
        lit_ = false;
        break;
    case 1:
    case 2: // dimmed: the scene still shows
        lit_ = true;
        break;
    default:
        break; // a state not known here: nothing changes
    }
}

void MonitorWindow::FormClose()
{
    if (displayState_)
        UnregisterPowerSettingNotification(displayState_);
    displayState_ = nullptr;
    if (dc_)
        ReleaseDC(window_, dc_);
    dc_ = nullptr;
    window_ = nullptr;
    strip_ = Bitmap();
}

LRESULT CALLBACK MonitorWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<MonitorWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MonitorWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY)
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    return self ? self->Receive(window, message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT MonitorWindow::Receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        // Sent, never posted: the loss of activation is judged here.
        if (primary_ && rule_)
            AppMessage(*rule_, message, wParam, lParam);
        break;
    case WM_MOUSEACTIVATE:
        if (!primary_)
            return MA_NOACTIVATE; // the primary's window keeps the activation and the keyboard
        break;
    case WM_SETCURSOR:
        SetCursor(nullptr);
        return TRUE;
    case WM_ERASEBKGND:
        return 1; // every pixel is painted
    case WM_PAINT:
        FormPaint();
        return 0;
    case WM_POWERBROADCAST:
        if (wParam == PBT_POWERSETTINGCHANGE && lParam) {
            PowerSettingChanged(*reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        // A close from outside is news for the run, which then closes the window in order (the
        // display back first, for the primary's).
        closeAsked_ = true;
        return 0;
    case WM_DESTROY:
        FormClose();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}
