// SPDX-License-Identifier: MIT
// The preview road: "/p HWND" paints the stored screenshot into the host's preview window.
//
// The painter waits for the host's window to be visible, makes its child window there (see
// PreviewPainter.h), and paints the picture every 100 ms for as long as the host's window stays
// visible; whatever covered it is painted over again. It ends when the window is hidden or
// destroyed, even if the host shows it again later. A handle that names no window ends it at
// once, a window that is never shown after ten seconds.
//
// No settings are read, the display is left alone, and no application window is made, so this
// copy does not answer the single-instance probe.

#include "win32/app/Roads.h"
#include "win32/preview/PreviewPainter.h"

#include <chrono>
#include <cstdio>

namespace fish::win32 {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kRepaintInterval = 100ms;
// A window that exists but is not shown is looked at this often...
constexpr auto kShowPollInterval = 10ms;
// ...and given up when it has not been shown for this long.
constexpr auto kShowWait = 10s;

// Handles this thread's messages until `until`; false once the painter's window is gone.
bool RestUntil(Clock::time_point until, HWND painted)
{
    for (;;) {
        ProcessMessages();
        if (painted && !IsWindow(painted))
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0)
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

}

int PaintPreview(const std::string& windowText)
{
    HWND host = nullptr;
    if (!ReadHandleText(windowText, host)) {
        // What the run time says of a number it cannot read; the process ends with 1.
        const std::string text = "'" + windowText + "' is not a valid integer value.";
        MessageBoxA(nullptr, text.c_str(), kDefaultTitle, MB_OK | MB_ICONERROR);
        return 1;
    }

    const auto deadline = Clock::now() + kShowWait;
    while (!IsWindowVisible(host)) {
        if (!IsWindow(host)) {
            std::fprintf(stderr, "fishsaver: there is no window %s to paint the preview into\n",
                         windowText.c_str());
            return 0;
        }
        if (Clock::now() >= deadline) {
            std::fprintf(
                stderr,
                "fishsaver: window %s was not shown within %lld seconds; no preview painted\n",
                windowText.c_str(), static_cast<long long>(kShowWait.count()));
            return 0;
        }
        RestUntil(Clock::now() + kShowPollInterval, nullptr);
    }

    PreviewPainter painter(host);
    if (!painter.Window())
        return 0;
    while (IsWindowVisible(host)) {
        painter.Paint();
        if (!RestUntil(Clock::now() + kRepaintInterval, painter.Window()))
            break;
    }
    return 0;
}

}
