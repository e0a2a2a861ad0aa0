// SPDX-License-Identifier: MIT
#pragma once

// The preview's life in the host's window, the same for every platform.
//
// The host names a window of its own. RunPreview waits for it to be shown (asking every
// kShowPollInterval), opens the platform's painter on it (which takes the window's size once), and
// then, for as long as the window stays shown, paints the stored picture and rests
// kRepaintInterval; whatever the host drew over it is painted over again. It ends when the window
// is hidden or destroyed, even if the host shows it again at once. A window that does not exist
// ends it at once, one never shown within kShowWait ends it too; both with a message (through
// Report, the one printing place).
//
// A platform implements PreviewWindow: it only translates its system's answers.
//   State()          the host's window now: gone, hidden or shown.
//   Open()           makes what paints into the window (its size taken now); false when it
//                    cannot, after saying why if the window still exists.
//   Paint()          paints the picture into the window at once.
//   Rest(pause)      rests `pause` while handling the platform's own messages; false when the window
//                    was hidden or destroyed meanwhile (a platform that cannot tell gives true, and
//                    the next State() tells).
// Everything happens on the caller's thread.

#include <chrono>
#include <string>

namespace fish {

inline constexpr std::chrono::milliseconds kRepaintInterval{100};
// A window that exists but is not shown is looked at this often...
inline constexpr std::chrono::milliseconds kShowPollInterval{10};
// ...and given up when it has not been shown for this long.
inline constexpr std::chrono::seconds kShowWait{10};

enum class PreviewWindowState { Gone, Hidden, Shown };

class PreviewWindow {
public:
    virtual ~PreviewWindow() = default;
    virtual PreviewWindowState State() = 0;
    virtual bool Open() = 0;
    virtual void Paint() = 0;
    virtual bool Rest(std::chrono::milliseconds pause) = 0;
};

// How a preview ended.
enum class PreviewEnd {
    NoWindow,   // the window did not exist
    NeverShown, // it was not shown within kShowWait
    CannotOpen, // the painter could not be made
    Hidden,     // it was shown, painted, then hidden or destroyed: the normal end
};

// The life above. windowName names the window in messages (the host's text for it); showWait is
// kShowWait but for tests.
PreviewEnd RunPreview(PreviewWindow& window, const std::string& windowName,
                      std::chrono::milliseconds showWait = kShowWait);

}
