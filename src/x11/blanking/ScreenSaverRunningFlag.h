// SPDX-License-Identifier: MIT
#pragma once

// The system's "a screen saver runs" flag on X11: while it is set, the X server's own blanking
// (its screen saver and its power saving) is suspended, so it does not blank the saver.
//
// The suspension belongs to this object's connection: the server lifts it by itself if the
// process dies, so nothing needs restoring after a crash.

#include <string>

struct _XDisplay;

namespace fish::x11 {

class ScreenSaverRunningFlag {
public:
    // Connects to the named display (empty: $DISPLAY); the flag starts cleared.
    explicit ScreenSaverRunningFlag(const std::string& displayName = {});
    // Clears the flag.
    ~ScreenSaverRunningFlag();
    ScreenSaverRunningFlag(const ScreenSaverRunningFlag&) = delete;
    ScreenSaverRunningFlag& operator=(const ScreenSaverRunningFlag&) = delete;

    // Sets or clears the flag; setting it twice is the same as once. False when the display or
    // its screen-saver extension is missing, so there is nothing to suspend.
    bool Set(bool running);
    bool IsSet() const { return set_; }

private:
    _XDisplay* display_ = nullptr;
    bool available_ = false;
    bool set_ = false;
};

}
