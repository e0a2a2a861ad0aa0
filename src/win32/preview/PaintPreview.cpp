// SPDX-License-Identifier: MIT
// The preview road: "/p HWND" paints the stored screenshot into the host's preview window.
//
// The painter waits for the host's window to be visible, makes its child window there (see
// PreviewPainter.h), and paints the picture every 100 ms for as long as the host's window stays
// visible; whatever covered it is painted over again. It ends when the window is hidden or
// destroyed, even if the host shows it again later. A handle that names no window ends it at
// once, a window that is never shown after ten seconds. The life is the core's (RunPreview);
// here the host's window is only asked about and painted.
//
// No settings are read, the display is left alone, and no application window is made, so this
// copy does not answer the single-instance probe.

#include "core/app/ExitCode.h"
#include "core/preview/PreviewRun.h"
#include "win32/app/Roads.h"
#include "win32/preview/PreviewPainter.h"

#include <chrono>
#include <memory>

namespace fish::win32 {

namespace {

using Clock = std::chrono::steady_clock;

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

// The host's window as the preview's life asks about it (core/preview/PreviewRun.h).
class HostWindow final : public PreviewWindow {
public:
    explicit HostWindow(HWND host)
        : host_(host)
    {}

    PreviewWindowState State() override
    {
        if (!IsWindow(host_))
            return PreviewWindowState::Gone;
        return IsWindowVisible(host_) ? PreviewWindowState::Shown : PreviewWindowState::Hidden;
    }

    bool Open() override
    {
        painter_ = std::make_unique<PreviewPainter>(host_);
        return painter_->Window() != nullptr;
    }

    void Paint() override { painter_->Paint(); }

    bool Rest(std::chrono::milliseconds pause) override
    {
        return RestUntil(Clock::now() + pause, painter_ ? painter_->Window() : nullptr);
    }

private:
    HWND host_;
    std::unique_ptr<PreviewPainter> painter_;
};

}

int PaintPreview(const std::string& windowText)
{
    HWND host = nullptr;
    if (!ReadHandleText(windowText, host)) {
        // What the run time says of a number it cannot read; the process ends with 1 (kExitFailed).
        const std::string text = "'" + windowText + "' is not a valid integer value.";
        MessageBoxA(nullptr, text.c_str(), kDefaultTitle, MB_OK | MB_ICONERROR);
        return kExitFailed;
    }
    HostWindow window(host);
    return ExitCodeOf(RunPreview(window, windowText));
}

}
