// SPDX-License-Identifier: MIT
#include "win32/app/Application.h"

namespace fish::win32 {

namespace {

// Gives the running copy a hidden window that other copies find by class and title, keeps the main
// window's handle on it as a window property, and drains the thread's messages without blocking.
constexpr const char* kMainWindowProperty = "FishSaverMainWindow";

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

}

HINSTANCE Instance()
{
    return GetModuleHandleA(nullptr);
}

ApplicationWindow::ApplicationWindow()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ApplicationProc;
    windowClass.hInstance = Instance();
    windowClass.hIcon = LoadIconA(Instance(), "MAINICON");
    windowClass.lpszClassName = kApplicationClass;
    RegisterClassA(&windowClass); // a second registration in one process fails harmlessly
    // Without WS_VISIBLE the empty popup stays hidden, yet as a top-level window it is within
    // FindWindowA's reach.
    window_ = CreateWindowExA(0, kApplicationClass, kApplicationTitle, WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, Instance(), nullptr);
}

ApplicationWindow::~ApplicationWindow()
{
    if (window_) {
        // Properties have to come off before the window is destroyed.
        RemovePropA(window_, kMainWindowProperty);
        DestroyWindow(window_);
    }
}

void ApplicationWindow::SetMainWindow(HWND main)
{
    if (window_)
        SetPropA(window_, kMainWindowProperty, main);
}

HWND ApplicationWindow::MainWindowOf(HWND application)
{
    return static_cast<HWND>(GetPropA(application, kMainWindowProperty));
}

bool ProcessMessages(HWND dialog)
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PM_REMOVE took the quit message off the queue; posting it anew keeps its exit code
            // for the outer loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        // IsDialogMessageA has already processed what it accepts; dispatching it again would
        // handle a key twice.
        if (dialog && IsDialogMessageA(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

void ShowMessage(HWND owner, const std::string& text)
{
    MessageBoxA(owner, text.c_str(), kApplicationTitle, MB_OK);
}

}
