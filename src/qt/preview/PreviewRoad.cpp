// SPDX-License-Identifier: MIT
// The preview: the stored screenshot, painted into the host's preview window.
//
// The host names a window of its own on the command line. The painter waits for that window to
// be viewable, takes its size once, and then, for as long as it stays viewable, paints the
// screenshot at its top-left corner, unscaled, every 100 ms; whatever the host drew over it is
// painted over again. Where the window is larger than the picture it is painted black, so the
// picture sits on a dark frame like the screen it shows. The painter ends as soon as the window
// is hidden or destroyed, even if the host shows it again at once: it watches the window's
// events as well as asking whether it is viewable, so neither a quick hide-and-show nor a new
// window that got the same id between two looks is painted.
//
// No window, dialog or application object of ours is made, no settings are read and the display
// is left alone. This copy does not answer the single-instance probe.

#include "core/assets/EmbeddedFiles.h"
#include "core/report/Report.h"
#include "qt/preview/PreviewHandle.h"
#include "qt/process/Roads.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include <poll.h>

namespace fish {

namespace {

using namespace std::chrono_literals;

constexpr auto kRepaintInterval = 100ms;
// A window that exists but is not shown is looked at this often...
constexpr auto kShowPollInterval = 10ms;
// ...and given up when it has not been shown for this long.
constexpr auto kShowWait = 10s;

QImage LoadScreenshot()
{
    const auto bytes = FindEmbeddedFile("screenshot.png");
    QImage picture;
    if (!bytes.empty())
        picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
    return picture.convertToFormat(QImage::Format_RGB32);
}

// Waits until the window is viewable. False when it is gone or was not shown in time.
bool WaitUntilShown(x11::WindowConnection& display, x11::WindowId window)
{
    const auto deadline = std::chrono::steady_clock::now() + kShowWait;
    for (;;) {
        switch (display.StateOf(window)) {
        case x11::WindowState::Viewable:
            return true;
        case x11::WindowState::Gone:
            ReportError("there is no window " + std::to_string(window) +
                        " to paint the preview into");
            return false;
        case x11::WindowState::NotViewable:
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ReportError("window " + std::to_string(window) + " was not shown within " +
                        std::to_string(kShowWait.count()) + " seconds; no preview painted");
            return false;
        }
        std::this_thread::sleep_for(kShowPollInterval);
    }
}

// Rests until the next repaint. False as soon as the window is hidden or destroyed.
bool RestWhileShown(x11::WindowConnection& display, x11::WindowId window)
{
    const auto deadline = std::chrono::steady_clock::now() + kRepaintInterval;
    for (;;) {
        const x11::WindowNews news = display.TakeNews(window);
        if (news.destroyed || news.unmapped || !news.error.empty())
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return true;
        pollfd connection{display.ConnectionFd(), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
}

}

int PaintPreview(const std::string& windowText, int&, char**)
{
    const auto handle = ReadPreviewHandle(windowText);
    if (!handle) {
        ReportError("\"" + windowText + "\" is not a window id (a decimal number is expected)");
        return 1;
    }
    const auto window = static_cast<x11::WindowId>(*handle);

    auto display = x11::WindowConnection::Open();
    if (!display) {
        ReportError("cannot open the X display to paint the preview (is DISPLAY set?)");
        return 1;
    }
    const QImage picture = LoadScreenshot();
    if (picture.isNull()) {
        ReportError("the program carries no preview picture");
        return 1;
    }

    if (!WaitUntilShown(*display, window))
        return 0;

    // The part of the window painted is its size when first seen: a later resize is not followed.
    const auto size = display->SizeOf(window);
    if (!size || !display->Watch(window))
        return 0;
    auto opened = x11::WindowPainter::Open(*display, window);
    if (!opened) {
        if (display->StateOf(window) != x11::WindowState::Gone)
            ReportError("cannot paint into window " + std::to_string(window) + ": " +
                        opened.Error());
        return 0;
    }
    x11::WindowPainter& painter = **opened;
    const x11::PixelView pixels{reinterpret_cast<const std::uint32_t*>(picture.constBits()),
                                picture.width(), picture.height(),
                                static_cast<int>(picture.bytesPerLine() / 4)};
    const int pictureWidth = std::min(size->width, picture.width());
    const int pictureHeight = std::min(size->height, picture.height());

    // Asking is still needed: hiding a window that contains it sends the window no event.
    while (display->StateOf(window) == x11::WindowState::Viewable) {
        painter.Put(pixels, 0, 0, pictureWidth, pictureHeight, 0, 0);
        painter.Fill(pictureWidth, 0, size->width - pictureWidth, size->height, 0x000000);
        painter.Fill(0, pictureHeight, pictureWidth, size->height - pictureHeight, 0x000000);
        if (!RestWhileShown(*display, window))
            break;
    }
    return 0;
}

}
