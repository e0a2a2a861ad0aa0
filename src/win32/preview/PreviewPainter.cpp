// SPDX-License-Identifier: MIT
#include "win32/preview/PreviewPainter.h"

#include "win32/app/Application.h"

#include <algorithm>

namespace fish::win32 {

namespace {

// Copies the stored picture into a child window of the host's and blacks out the rest. The same
// drawing code serves two callers: Paint, which the preview calls at its own pace, and the window
// procedure, which answers WM_PAINT in between. The constructor must have made the window first;
// without one, Paint does nothing.
constexpr const char* kPreviewClass = "FishSaverPreview";

void PaintInto(HDC target, int width, int height)
{
    HBITMAP picture = LoadBitmapA(Instance(), "SCREENSHOT");
    int shownWidth = 0;
    int shownHeight = 0;
    // Without the picture both shown sizes stay 0, so the right-hand rectangle below spans the
    // whole target and all of it turns black.
    if (picture) {
        BITMAP info{};
        GetObjectA(picture, sizeof info, &info);
        shownWidth = std::min<int>(width, info.bmWidth);
        shownHeight = std::min<int>(height, info.bmHeight);
        HDC source = CreateCompatibleDC(target);
        HGDIOBJ old = SelectObject(source, picture);
        BitBlt(target, 0, 0, shownWidth, shownHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        DeleteObject(picture);
    }
    const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // The two rectangles meet without overlapping: a 150 x 113 picture in a 200 x 150 target
    // leaves 150..200 over the full height, and 113..150 under the picture.
    const RECT right{shownWidth, 0, width, height};
    const RECT below{0, shownHeight, shownWidth, height};
    FillRect(target, &right, black);
    FillRect(target, &below, black);
}

LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the picture covers it all
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC target = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        PaintInto(target, area.right, area.bottom);
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}

PreviewPainter::PreviewPainter(HWND host)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PreviewProc;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kPreviewClass;
    RegisterClassA(&windowClass);

    // The part painted is the window's size when first seen: a later resize is not followed.
    RECT outer{};
    GetWindowRect(host, &outer);
    width_ = outer.right - outer.left;
    height_ = outer.bottom - outer.top;
    window_ = CreateWindowExA(0, kPreviewClass, "", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                              width_, height_, host, nullptr, Instance(), nullptr);
}

PreviewPainter::~PreviewPainter()
{
    // The host may have destroyed its children already, and window_ is not cleared when that
    // happens.
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
}

void PreviewPainter::Paint()
{
    if (!window_)
        return;
    HDC target = GetDC(window_);
    PaintInto(target, width_, height_);
    ReleaseDC(window_, target);
    // The whole picture has just been drawn, so a pending WM_PAINT would only repeat it.
    ValidateRect(window_, nullptr);
}

}
