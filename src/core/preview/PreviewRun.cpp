// SPDX-License-Identifier: MIT
#include "core/preview/PreviewRun.h"

#include "core/report/Report.h"

namespace fish {

// Polls the host's window until it shows or the deadline passes, then opens the painter once and
// alternates painting with resting until the window stops being shown.
PreviewEnd RunPreview(PreviewWindow& window, const std::string& windowName,
                      std::chrono::milliseconds showWait)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + showWait;
    for (;;) {
        const PreviewWindowState state = window.State();
        if (state == PreviewWindowState::Shown)
            break;
        if (state == PreviewWindowState::Gone) {
            ReportError("there is no window " + windowName + " to paint the preview into");
            return PreviewEnd::NoWindow;
        }
        // Tested after the state, so even a showWait of zero looks at the window once.
        if (Clock::now() >= deadline) {
            // The cast drops fractions: a showWait of 1500 ms is reported as 1.
            ReportError(
                "window " + windowName + " was not shown within " +
                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(showWait).count()) +
                " seconds; no preview painted");
            return PreviewEnd::NeverShown;
        }
        // The result can be ignored here, because the next State() tells a window that is gone.
        window.Rest(kShowPollInterval);
    }
    if (!window.Open())
        return PreviewEnd::CannotOpen;
    // Asking is still needed: a window hidden with the one that contains it may not be told.
    while (window.State() == PreviewWindowState::Shown) {
        window.Paint();
        if (!window.Rest(kRepaintInterval))
            break;
    }
    return PreviewEnd::Hidden;
}

}
