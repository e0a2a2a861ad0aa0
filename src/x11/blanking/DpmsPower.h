// SPDX-License-Identifier: MIT
#pragma once

// The power level of an X display's monitors, from its DPMS extension: the X11 source of
// core/loop/ScreenPower. A server without the extension (Xvfb, the dummy video driver), a
// monitor that is not DPMS capable, and power management turned off (xset -dpms) all read as
// "cannot tell", which the rule counts as on.
//
// Xlib's headers stay in the source: this header can be included next to Qt's.

#include "core/loop/ScreenPower.h"

#include <string>

struct _XDisplay;

namespace fish::x11 {

class DpmsPower final : public PowerSource {
public:
    // Reads through a connection of the caller's, which must outlive this. Each reading is a
    // round trip on it: events that come meanwhile wait in Xlib's queue for the caller.
    explicit DpmsPower(_XDisplay* display);
    // Reads through a connection of its own to the named display (empty: $DISPLAY).
    explicit DpmsPower(const std::string& displayName);
    ~DpmsPower() override;
    DpmsPower(const DpmsPower&) = delete;
    DpmsPower& operator=(const DpmsPower&) = delete;

    std::optional<PowerLevel> Level() override;

private:
    void Probe();

    _XDisplay* display_ = nullptr;
    bool owned_ = false;
    bool capable_ = false; // the extension is there and the monitor takes its levels
};

}
