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
// window that got the same id between two looks is painted. The life is the core's (RunPreview);
// here the X window is only asked about and painted.
//
// No window, dialog or application object of ours is made, no settings are read and the display
// is left alone. This copy does not answer the single-instance probe.

#include "core/app/ExitCode.h"
#include "core/assets/EmbeddedFiles.h"
#include "core/preview/PreviewRun.h"
#include "core/report/Report.h"
#include "qt/preview/PreviewHandle.h"
#include "qt/app/Roads.h"
#include "x11/window/WindowConnection.h"
#include "x11/window/WindowPainter.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <poll.h>

namespace fish {

namespace {

QImage LoadScreenshot()
{
    const auto bytes = FindEmbeddedFile("screenshot.png");
    QImage picture;
    if (!bytes.empty())
        picture.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
    return picture.convertToFormat(QImage::Format_RGB32);
}

// The host's window as the preview's life asks about it (core/preview/PreviewRun.h): its state
// from the X server, its news (watched once the painter is open), the painter's puts.
class HostWindow final : public PreviewWindow {
public:
    HostWindow(x11::WindowConnection& display, x11::WindowId window, const QImage& picture)
        : display_(display)
        , window_(window)
        , picture_(picture)
    {}

    PreviewWindowState State() override
    {
        switch (display_.StateOf(window_)) {
        case x11::WindowState::Viewable:
            return PreviewWindowState::Shown;
        case x11::WindowState::NotViewable:
            return PreviewWindowState::Hidden;
        case x11::WindowState::Gone:
            break;
        }
        return PreviewWindowState::Gone;
    }

    // The part of the window painted is its size when first seen: a later resize is not followed.
    bool Open() override
    {
        const auto size = display_.SizeOf(window_);
        if (!size || !display_.Watch(window_))
            return false;
        auto opened = x11::WindowPainter::Open(display_, window_);
        if (!opened) {
            if (display_.StateOf(window_) != x11::WindowState::Gone)
                ReportError("cannot paint into window " + std::to_string(window_) + ": " +
                            opened.Error());
            return false;
        }
        painter_ = std::move(*opened);
        width_ = size->width;
        height_ = size->height;
        return true;
    }

    void Paint() override
    {
        const x11::PixelView pixels{reinterpret_cast<const std::uint32_t*>(picture_.constBits()),
                                    picture_.width(), picture_.height(),
                                    static_cast<int>(picture_.bytesPerLine() / 4)};
        const int pictureWidth = std::min(width_, picture_.width());
        const int pictureHeight = std::min(height_, picture_.height());
        painter_->Put(pixels, 0, 0, pictureWidth, pictureHeight, 0, 0);
        painter_->Fill(pictureWidth, 0, width_ - pictureWidth, height_, 0x000000);
        painter_->Fill(0, pictureHeight, pictureWidth, height_ - pictureHeight, 0x000000);
    }

    // Before the painter is open there is nothing to watch: a plain pause. After, the window's
    // news cut it short when the window is hidden or destroyed.
    bool Rest(std::chrono::milliseconds pause) override
    {
        if (!painter_) {
            std::this_thread::sleep_for(pause);
            return true;
        }
        const auto deadline = std::chrono::steady_clock::now() + pause;
        for (;;) {
            const x11::WindowNews news = display_.TakeNews(window_);
            if (news.destroyed || news.unmapped || !news.error.empty())
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return true;
            pollfd connection{display_.ConnectionFd(), POLLIN, 0};
            poll(&connection, 1, static_cast<int>(left.count()) + 1);
        }
    }

private:
    x11::WindowConnection& display_;
    x11::WindowId window_;
    const QImage& picture_;
    std::unique_ptr<x11::WindowPainter> painter_;
    int width_ = 0;
    int height_ = 0;
};

}

int PaintPreview(const std::string& windowText, int&, char**)
{
    const auto handle = ReadPreviewHandle(windowText);
    if (!handle) {
        ReportError("\"" + windowText + "\" is not a window id (a decimal number is expected)");
        return kExitFailed;
    }
    const auto window = static_cast<x11::WindowId>(*handle);

    auto display = x11::WindowConnection::Open();
    if (!display) {
        ReportError("cannot open the X display to paint the preview (is DISPLAY set?)");
        return kExitFailed;
    }
    const QImage picture = LoadScreenshot();
    if (picture.isNull()) {
        ReportError("the program carries no preview picture");
        return kExitFailed;
    }

    HostWindow host(*display, window, picture);
    return ExitCodeOf(RunPreview(host, std::to_string(window)));
}

}
