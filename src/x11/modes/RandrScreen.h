// SPDX-License-Identifier: MIT
#pragma once

// Internal to src/x11 (includes Xlib): the RandR operations that both the saver's mode backend
// and the display guard need. Everything works on the default screen of the connection.

#include "x11/modes/CrtcSnapshot.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace fish::x11::randr {

struct FreeResources {
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct FreeOutputInfo {
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct FreeCrtcInfo {
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using Resources = std::unique_ptr<XRRScreenResources, FreeResources>;
using OutputInfo = std::unique_ptr<XRROutputInfo, FreeOutputInfo>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, FreeCrtcInfo>;

// Opens a connection that follows the screen's size changes (so DisplayWidth and DisplayWidthMM
// stay current); null when the display cannot be opened. RandR 1.3 or later must be checked
// separately with Available().
Display* Connect(const char* displayName);

// True when the server offers RandR 1.3 or later (outputs, CRTCs, a primary output).
bool Available(Display* display);

// The screen's resources as the server knows them now (no new probe of the outputs).
Resources GetResources(Display* display);

// The primary output, or when none is marked primary the first connected output that drives a
// CRTC; None when there is neither.
RROutput PrimaryOutput(Display* display, const XRRScreenResources& resources);

// The vertical refresh of a mode in whole hertz: dot clock / (h total x v total), rounded;
// 0 when the mode gives no timings.
std::uint32_t RefreshRate(const XRRModeInfo& mode);

const XRRModeInfo* FindMode(const XRRScreenResources& resources, RRMode id);

struct ScreenSize {
    int width = 0, height = 0;     // pixels
    int widthMm = 0, heightMm = 0; // millimetres
};

// The screen's size now, after every change the server has reported to this connection.
ScreenSize CurrentScreen(Display* display);

// Puts `mode` on `crtc`, keeping its position, rotation and outputs. The screen becomes `exact`
// when given (so a snapshot comes back to the pixel and millimetre), else the smallest size that
// holds every lit CRTC at the screen's present dots per inch. The screen grows before the CRTC
// changes and shrinks after, so the CRTC always fits; on failure the screen size is put back.
bool PutModeOnCrtc(Display* display, RRCrtc crtc, RRMode mode, const ScreenSize* exact);

// The CRTC of the primary output as it is now; none without RandR or without a lit CRTC.
std::optional<CrtcSnapshot> TakeSnapshot(Display* display);

// Puts a snapshot back: its mode on its CRTC and the screen at its size.
bool RestoreSnapshot(Display* display, const CrtcSnapshot& snapshot);

}
