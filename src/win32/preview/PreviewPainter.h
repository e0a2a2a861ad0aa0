// SPDX-License-Identifier: MIT
#pragma once

// The preview's picture in the host's preview window.
//
// The host gives the handle of a window of its own. The painter makes a child window of ours in
// it (the convention hosts expect: they size and destroy their preview's children), as large as
// the host's window was when first seen visible, and copies the stored picture "SCREENSHOT"
// (150 x 113) into it at its top-left corner, unscaled; where the window is larger the rest is
// black, so the picture sits on a dark frame like the screen it shows.

#include <windows.h>

namespace fish::win32 {

class PreviewPainter {
public:
    // Makes the child window in host. Window() is null when that failed.
    explicit PreviewPainter(HWND host);
    ~PreviewPainter();
    PreviewPainter(const PreviewPainter&) = delete;
    PreviewPainter& operator=(const PreviewPainter&) = delete;

    HWND Window() const { return window_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Loads "SCREENSHOT" from the program's resources and copies it into the window at once.
    void Paint();

private:
    HWND window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}
