// SPDX-License-Identifier: MIT
#include "x11/window/XErrorRecorder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace fish::x11 {

namespace {

struct Entry {
    Display* display;
    std::optional<RecordedError> error;
};

// Xlib has one error handler per process, so the record is process-wide too: one entry per
// display that asked to be recorded.
std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

XErrorHandler& PreviousHandler()
{
    static XErrorHandler previous = nullptr;
    return previous;
}

int RecordError(Display* display, XErrorEvent* event)
{
    auto& entries = Entries();
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [display](const Entry& e) { return e.display == display; });
    if (entry == entries.end()) {
        XErrorHandler previous = PreviousHandler();
        return previous ? previous(display, event) : 0;
    }
    if (!entry->error) {
        char text[256] = {};
        XGetErrorText(display, event->error_code, text, sizeof text);
        entry->error =
            RecordedError{event->error_code, event->resourceid, event->request_code, text};
    }
    return 0;
}

void InstallHandler()
{
    // Someone (a toolkit) may have put its own handler in since: put ours back, keeping theirs
    // for their displays.
    XErrorHandler previous = XSetErrorHandler(RecordError);
    if (previous != RecordError)
        PreviousHandler() = previous;
}

}

void RecordErrorsOf(Display* display)
{
    auto& entries = Entries();
    if (std::none_of(entries.begin(), entries.end(),
                     [display](const Entry& e) { return e.display == display; }))
        entries.push_back({display, std::nullopt});
    InstallHandler();
}

void ForgetErrorsOf(Display* display)
{
    auto& entries = Entries();
    std::erase_if(entries, [display](const Entry& e) { return e.display == display; });
}

std::optional<RecordedError> TakeRecordedError(Display* display)
{
    InstallHandler();
    for (Entry& entry : Entries()) {
        if (entry.display == display)
            return std::exchange(entry.error, std::nullopt);
    }
    return std::nullopt;
}

}
