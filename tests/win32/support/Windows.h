// SPDX-License-Identifier: MIT
#pragma once

// Small helpers for tests that make real windows and look at their pixels.

#include "core/picture/Bitmap.h"
#include "win32/drawing/GdiPicture.h"

#include <windows.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace fish::test {

// A plain top-level window with a client area of width x height, painted magenta, at (40, 40).
class TestWindow {
public:
    TestWindow(int width, int height, bool visible = true)
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = CreateSolidBrush(RGB(255, 0, 255));
        windowClass.lpszClassName = "FishSaverTestWindow";
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, windowClass.lpszClassName, "test", WS_POPUP, 40, 40, width,
                                  height, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (visible)
            ShowWindow(window_, SW_SHOWNOACTIVATE);
        Pump();
    }
    ~TestWindow()
    {
        if (IsWindow(window_))
            DestroyWindow(window_);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND Handle() const { return window_; }

    static void Pump()
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

private:
    HWND window_ = nullptr;
};

// The pixels of a window's client area as it shows them now.
inline Bitmap Grab(HWND window)
{
    RECT area{};
    GetClientRect(window, &area);
    Bitmap pixels(area.right, area.bottom);
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info = win32::DibInfo(pixels.Width(), pixels.Height());
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, target);
    BitBlt(memory, 0, 0, pixels.Width(), pixels.Height(), source, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* from = static_cast<const Pixel*>(bits);
    for (std::int32_t y = 0; y < pixels.Height(); ++y)
        for (std::int32_t x = 0; x < pixels.Width(); ++x)
            pixels.Set(x, y, from[std::size_t(y) * pixels.Width() + x] | 0xFF000000u);
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(window, source);
    return pixels;
}

// The program's bitmap resource as 32-bit pixels.
inline Bitmap BitmapResource(const char* name)
{
    HBITMAP loaded = LoadBitmapA(GetModuleHandleA(nullptr), name);
    BITMAP shape{};
    GetObjectA(loaded, sizeof shape, &shape);
    Bitmap pixels(shape.bmWidth, shape.bmHeight);
    BITMAPINFO info = win32::DibInfo(pixels.Width(), pixels.Height());
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, loaded, 0, static_cast<UINT>(shape.bmHeight), pixels.Pixels(), &info,
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(loaded);
    for (std::int32_t y = 0; y < pixels.Height(); ++y)
        for (std::int32_t x = 0; x < pixels.Width(); ++x)
            pixels.Set(x, y, pixels.At(x, y) | 0xFF000000u);
    return pixels;
}

// The part of a picture at (x, y), width x height.
inline Bitmap Part(const Bitmap& picture, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height)
{
    Bitmap part(width, height);
    part.CopyRect(picture, {x, y, width, height}, 0, 0);
    return part;
}

// Runs `action` once, `after` from now, from inside whatever message loop runs then (a modal box,
// the preview's waits). Timers of a thread without a window; one at a time.
//
// A tick of a timer just killed may still wait in the queue, and it carries the number the
// system hands the next timer: a RunLater made inside an action would run at once on it. So a
// tick counts only when it is the pending timer's and comes no earlier than its time (less the
// tick count's coarseness).
struct PendingRun {
    std::function<void()> action;
    UINT_PTR timer = 0;
    ULONGLONG due = 0;
};

inline PendingRun& PendingAction()
{
    static PendingRun pending;
    return pending;
}

inline void RunLater(std::chrono::milliseconds after, std::function<void()> action)
{
    PendingRun& pending = PendingAction();
    if (pending.timer != 0)
        KillTimer(nullptr, pending.timer);
    pending.action = std::move(action);
    pending.due = GetTickCount64() + static_cast<ULONGLONG>(after.count());
    pending.timer = SetTimer(nullptr, 0, static_cast<UINT>(after.count()),
                             [](HWND, UINT, UINT_PTR timer, DWORD) {
                                 PendingRun& now = PendingAction();
                                 constexpr ULONGLONG kCoarseness = 50;
                                 if (timer != now.timer || GetTickCount64() + kCoarseness < now.due)
                                     return;
                                 KillTimer(nullptr, timer);
                                 now.timer = 0;
                                 auto run = std::move(now.action);
                                 now.action = nullptr;
                                 if (run)
                                     run();
                             });
}

// The message of a message box: the text of its static control that has any (the other holds
// the icon). The control's id differs between systems, so it is found by its class.
inline std::string MessageBoxText(HWND box)
{
    std::string found;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            char className[32] = {};
            char text[1024] = {};
            GetClassNameA(child, className, sizeof className);
            GetWindowTextA(child, text, sizeof text);
            if (lstrcmpiA(className, "Static") == 0 && text[0] != '\0') {
                *reinterpret_cast<std::string*>(data) = text;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The display's state as a power setting (GUID_CONSOLE_DISPLAY_STATE): 0 off, 1 on, 2 dimmed.
inline constexpr GUID kConsoleDisplayState{
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

// Sends a window a power setting's news with a DWORD value, as the system sends it to a window
// that asked for that setting's notification; what the window returns.
inline LRESULT SendPowerSetting(HWND window, DWORD value,
                                const GUID& setting = kConsoleDisplayState)
{
    std::vector<unsigned char> bytes(sizeof(POWERBROADCAST_SETTING) + sizeof(DWORD));
    auto* news = reinterpret_cast<POWERBROADCAST_SETTING*>(bytes.data());
    news->PowerSetting = setting;
    news->DataLength = sizeof(DWORD);
    std::memcpy(news->Data, &value, sizeof value);
    return SendMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                        reinterpret_cast<LPARAM>(news));
}

// The top-level window of this process with this title and class, or null.
inline HWND FindOwnWindow(const char* windowClass, const char* title)
{
    HWND found = FindWindowA(windowClass, title);
    DWORD process = 0;
    if (found)
        GetWindowThreadProcessId(found, &process);
    return process == GetCurrentProcessId() ? found : nullptr;
}

}
