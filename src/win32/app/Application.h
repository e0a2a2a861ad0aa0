// SPDX-License-Identifier: MIT
#pragma once

// The program's application window and the few things every road shares.
//
// Like the toolkit the program was first written with, a copy that shows a window of its own (the
// saver or the settings dialog) first makes an invisible application window: class "TApplication",
// titled with the application title. It owns the main window, and it is what the single-instance
// probe of a later copy looks for; a property on it names the main window to bring forward.

#include <windows.h>

#include <string>

namespace fish::win32 {

// The application title: the caption of the program's message boxes and the probe's title.
inline constexpr const char* kApplicationTitle = "TOLVA Fish Screensaver";
// The class of the application window.
inline constexpr const char* kApplicationClass = "TApplication";
// The caption of an error box on the preview road, where no title is set: the program's name.
inline constexpr const char* kDefaultTitle = "fishsaver";

// The program's own module, for its resources.
HINSTANCE Instance();

class ApplicationWindow {
public:
    // Makes the invisible application window. Handle() is null when that failed.
    ApplicationWindow();
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    HWND Handle() const { return window_; }

    // Names the window a probing copy brings forward.
    void SetMainWindow(HWND main);

    // The main window recorded on an application window, possibly of another copy; null when
    // none is.
    static HWND MainWindowOf(HWND application);

private:
    HWND window_ = nullptr;
};

// Handles every message waiting for this thread; false once WM_QUIT has been taken (it is
// posted again, so an outer loop sees it too).
bool ProcessMessages(HWND dialog = nullptr);

// A modal message box with one OK button and the application title as caption.
void ShowMessage(HWND owner, const std::string& text);

}
