// SPDX-License-Identifier: MIT
#include "x11/modes/UserModeRecord.h"

#include "x11/modes/RandrScreen.h"

#include <X11/Xatom.h>

namespace fish::x11::randr {

namespace {

// Keeps the user's display mode in a root window property, so that separate processes on one
// display agree on the mode to return to. ClaimUserMode adopts the record or overwrites it with
// the mode in force; ClearUserMode deletes it once that mode is back. Both hold the server grab
// from the read to the change, so no other client can act in between. WriteUserMode and
// ReadUserMode must keep the same order of values.
constexpr int kRecordLength = 6;

Atom RecordAtom(Display* display)
{
    // False creates the atom when it does not exist yet, so reading works before anything was
    // recorded.
    return XInternAtom(display, kUserModeProperty, False);
}

// The mode's size as the server lists it; false when the server does not know the mode.
bool ModeSize(Display* display, RRMode id, int& width, int& height)
{
    Resources resources = GetResources(display);
    const XRRModeInfo* mode = resources ? FindMode(*resources, id) : nullptr;
    if (!mode)
        return false;
    width = static_cast<int>(mode->width);
    height = static_cast<int>(mode->height);
    return true;
}

void WriteUserMode(Display* display, const CrtcSnapshot& mode)
{
    // Format 32 data travels as longs in Xlib.
    const long values[kRecordLength] = {static_cast<long>(mode.crtc),
                                        static_cast<long>(mode.mode),
                                        mode.screenWidth,
                                        mode.screenHeight,
                                        mode.screenWidthMm,
                                        mode.screenHeightMm};
    XChangeProperty(display, DefaultRootWindow(display), RecordAtom(display), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(values), kRecordLength);
}

}

std::optional<CrtcSnapshot> ReadUserMode(Display* display)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, hence six. A missing property still returns Success, with
    // type None, and is turned away by the check below.
    if (XGetWindowProperty(display, DefaultRootWindow(display), RecordAtom(display), 0,
                           kRecordLength, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success)
        return std::nullopt;
    std::optional<CrtcSnapshot> record;
    if (data && type == XA_CARDINAL && format == 32 && count == kRecordLength) {
        // Each value fills a whole long, eight bytes on 64-bit Linux, despite the format of 32.
        const auto* values = reinterpret_cast<const long*>(data);
        record = CrtcSnapshot{
            static_cast<unsigned long>(values[0]), static_cast<unsigned long>(values[1]),
            static_cast<int>(values[2]),           static_cast<int>(values[3]),
            static_cast<int>(values[4]),           static_cast<int>(values[5])};
    }
    if (data)
        XFree(data);
    return record;
}

CrtcSnapshot ClaimUserMode(Display* display, const CrtcSnapshot& now, int saverWidth,
                           int saverHeight)
{
    XGrabServer(display);
    CrtcSnapshot user = now;
    const std::optional<CrtcSnapshot> record = ReadUserMode(display);
    int width = 0, height = 0;
    // With 1920 x 1080 recorded and 800 x 600 in force, a second claim for 800 x 600 gets 1920 x
    // 1080 back.
    const bool showsSaverSize =
        ModeSize(display, now.mode, width, height) && width == saverWidth && height == saverHeight;
    // A record is believed only while the display is in the saver's size: if the user has since
    // chosen another mode, that one is theirs now.
    if (record && record->crtc == now.crtc && showsSaverSize)
        user = *record;
    else
        WriteUserMode(display, now);
    XUngrabServer(display);
    // The ungrab waits in Xlib's buffer until flushed; without this other clients could stay
    // blocked.
    XSync(display, False);
    return user;
}

void ClearUserMode(Display* display, const CrtcSnapshot& restored)
{
    XGrabServer(display);
    const std::optional<CrtcSnapshot> record = ReadUserMode(display);
    // A record of another mode stays, because that mode has not been restored.
    if (record && *record == restored)
        XDeleteProperty(display, DefaultRootWindow(display), RecordAtom(display));
    XUngrabServer(display);
    XSync(display, False);
}

}
