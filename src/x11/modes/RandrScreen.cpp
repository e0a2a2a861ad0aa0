// SPDX-License-Identifier: MIT
#include "x11/modes/RandrScreen.h"

#include "x11/modes/XErrorTrap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fish::x11::randr {

namespace {

// Switches the mode of one CRTC through XRandR while keeping the screen large enough for whatever
// else it shows, and captures and restores that state. TakeSnapshot pairs the mode of the primary
// output's CRTC with the screen size; RestoreSnapshot hands both to PutModeOnCrtc, which works out
// the screen size and orders the requests. No state is kept here between calls: the known screen
// size lives in the Xlib connection, and CurrentScreen refreshes it from the events that Connect
// selects.
Window Root(Display* display)
{
    return DefaultRootWindow(display);
}

// Millimetres for `pixels` at the density `referencePixels` / `referenceMm`; a screen that reports
// no physical size is taken at 96 dots per inch.
int ScaledMm(int pixels, int referencePixels, int referenceMm)
{
    if (referencePixels <= 0 || referenceMm <= 0)
        return static_cast<int>(std::lround(pixels * 25.4 / 96.0));
    // Keeps the density: 800 pixels against a reference of 1920 pixels and 508 mm give 211.67,
    // rounded to 212. The cast comes first so that the product cannot overflow an int nor the
    // division truncate.
    return static_cast<int>(
        std::lround(static_cast<double>(pixels) * referenceMm / referencePixels));
}

// Grows needWidth x needHeight to hold every RandR 1.5 monitor that shows none of `crtc`'s
// outputs. A server without monitors (before RandR 1.5) adds nothing.
void KeepOtherMonitors(Display* display, const XRRCrtcInfo& crtc, int& needWidth, int& needHeight)
{
    int major = 0, minor = 0;
    if (!XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 5))
        return;
    int count = 0;
    // True asks for active monitors only. The array belongs to us until XRRFreeMonitors.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, Root(display), True, &count);
    if (!monitors)
        return;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        // A monitor sharing an output with this CRTC changes size along with it, so counting its
        // old size would stop the screen from shrinking. A monitor without outputs matches nothing
        // and is therefore counted.
        const bool followsCrtc =
            std::any_of(m.outputs, m.outputs + m.noutput, [&](RROutput output) {
                return std::find(crtc.outputs, crtc.outputs + crtc.noutput, output) !=
                       crtc.outputs + crtc.noutput;
            });
        if (followsCrtc || m.width <= 0 || m.height <= 0)
            continue;
        // The far edge counts, not the width alone: a monitor at x 1920 that is 1280 wide needs a
        // screen of 3200.
        needWidth = std::max(needWidth, m.x + m.width);
        needHeight = std::max(needHeight, m.y + m.height);
    }
    XRRFreeMonitors(monitors);
}

bool SetScreenSize(Display* display, const ScreenSize& size)
{
    XErrorTrap trap(display);
    // This request has no reply, so a refusal shows up only as an X error, which the trap waits
    // for and notes.
    XRRSetScreenSize(display, Root(display), size.width, size.height, size.widthMm, size.heightMm);
    return !trap.Failed();
}

}

Display* Connect(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (display && Available(display))
        XRRSelectInput(display, Root(display), RRScreenChangeNotifyMask);
    return display;
}

bool Available(Display* display)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase))
        return false;
    if (!XRRQueryVersion(display, &major, &minor))
        return false;
    // 1.3 is the first version with XRRGetScreenResourcesCurrent and XRRGetOutputPrimary, both
    // used below.
    return major > 1 || (major == 1 && minor >= 3);
}

Resources GetResources(Display* display)
{
    return Resources(XRRGetScreenResourcesCurrent(display, Root(display)));
}

RROutput PrimaryOutput(Display* display, const XRRScreenResources& resources)
{
    const RROutput primary = XRRGetOutputPrimary(display, Root(display));
    // An output marked primary is returned even when it drives no CRTC, so callers must check that
    // themselves.
    if (primary != None)
        return primary;
    for (int i = 0; i < resources.noutput; ++i) {
        OutputInfo info(XRRGetOutputInfo(display, const_cast<XRRScreenResources*>(&resources),
                                         resources.outputs[i]));
        if (info && info->connection == RR_Connected && info->crtc != None)
            return resources.outputs[i];
    }
    return None;
}

std::uint32_t RefreshRate(const XRRModeInfo& mode)
{
    const double frame = static_cast<double>(mode.hTotal) * static_cast<double>(mode.vTotal);
    if (frame <= 0 || mode.dotClock == 0)
        return 0;
    // For example, 40 MHz over 1056 x 628 is 60.32, which is returned as 60.
    double rate = static_cast<double>(mode.dotClock) / frame;
    // An interlaced mode shows a field, half a frame, per vertical period; a double-scanned one
    // draws each line twice.
    if (mode.modeFlags & RR_Interlace)
        rate *= 2;
    if (mode.modeFlags & RR_DoubleScan)
        rate /= 2;
    return static_cast<std::uint32_t>(std::lround(rate));
}

// The result points into `resources` and is valid only as long as they are.
const XRRModeInfo* FindMode(const XRRScreenResources& resources, RRMode id)
{
    for (int i = 0; i < resources.nmode; ++i) {
        if (resources.modes[i].id == id)
            return &resources.modes[i];
    }
    return nullptr;
}

ScreenSize CurrentScreen(Display* display)
{
    // Brings in the events for all changes made so far, so that the loop below sees them without
    // blocking.
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        // Xlib updates what DisplayWidth and its siblings return only when it is handed the event.
        // The loop takes every queued event, so nothing else can be awaited on this connection
        // across this call.
        XRRUpdateConfiguration(&event);
    }
    const int screen = DefaultScreen(display);
    return {DisplayWidth(display, screen), DisplayHeight(display, screen),
            DisplayWidthMM(display, screen), DisplayHeightMM(display, screen)};
}

bool PutModeOnCrtc(Display* display, RRCrtc crtc, RRMode mode, const ScreenSize* exact)
{
    Resources resources = GetResources(display);
    if (!resources)
        return false;
    const XRRModeInfo* modeInfo = FindMode(*resources, mode);
    CrtcInfo crtcInfo(XRRGetCrtcInfo(display, resources.get(), crtc));
    // The outputs are carried over from the CRTC's present state, so a CRTC with none has nothing
    // to show the mode on.
    if (!modeInfo || !crtcInfo || crtcInfo->noutput == 0)
        return false;

    // The size the screen needs to hold every lit CRTC once this one shows the new mode.
    int modeWidth = static_cast<int>(modeInfo->width);
    int modeHeight = static_cast<int>(modeInfo->height);
    // Modes are listed unrotated: 800 x 600 turned by 90 degrees covers 600 x 800 of the screen.
    if (crtcInfo->rotation & (RR_Rotate_90 | RR_Rotate_270))
        std::swap(modeWidth, modeHeight);
    int needWidth = crtcInfo->x + modeWidth;
    int needHeight = crtcInfo->y + modeHeight;
    for (int i = 0; i < resources->ncrtc; ++i) {
        if (resources->crtcs[i] == crtc)
            continue;
        CrtcInfo other(XRRGetCrtcInfo(display, resources.get(), resources->crtcs[i]));
        if (other && other->mode != None) {
            // Unlike a mode's size, the size in a CRTC's info already has its rotation applied, so
            // no swap is needed.
            needWidth = std::max(needWidth, other->x + static_cast<int>(other->width));
            needHeight = std::max(needHeight, other->y + static_cast<int>(other->height));
        }
    }
    // Monitors that do not show this CRTC's outputs (another output's, or one defined by hand
    // over part of the screen) keep their place on the screen too.
    KeepOtherMonitors(display, *crtcInfo, needWidth, needHeight);

    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    if (!XRRGetScreenSizeRange(display, Root(display), &minWidth, &minHeight, &maxWidth,
                               &maxHeight))
        return false;
    // Nothing has been changed up to here, so these early returns have nothing to undo. A size
    // below the minimum is no failure; it is raised further down.
    if (needWidth > maxWidth || needHeight > maxHeight)
        return false;

    // Serves both as the density reference and as the size to go back to when the CRTC refuses the
    // mode.
    const ScreenSize before = CurrentScreen(display);
    ScreenSize target;
    // A snapshot's size is used only if it still holds everything: 1920 x 1080 gives way to a
    // computed size once a second output reaches to x 3840.
    if (exact && exact->width >= needWidth && exact->height >= needHeight) {
        target = *exact;
    } else {
        target.width = std::max(needWidth, minWidth);
        target.height = std::max(needHeight, minHeight);
        target.widthMm = ScaledMm(target.width, before.width, before.widthMm);
        target.heightMm = ScaledMm(target.height, before.height, before.heightMm);
    }

    // The step between holds both the old and the new size on each axis: going from 1920 x 1080 to
    // 1080 x 1920 passes through 1920 x 1920. For a plain shrink it stays equal to `before` and no
    // request is sent.
    ScreenSize grown = before;
    if (target.width > before.width || target.height > before.height) {
        grown.width = std::max(before.width, target.width);
        grown.height = std::max(before.height, target.height);
        grown.widthMm = ScaledMm(grown.width, before.width, before.widthMm);
        grown.heightMm = ScaledMm(grown.height, before.height, before.heightMm);
        // Takes the target's millimetres as well, so one request does it and the comparison at the
        // end finds nothing left to do.
        if (grown.width == target.width && grown.height == target.height)
            grown = target;
        if (!SetScreenSize(display, grown))
            return false;
    }

    // With the mode already in force only the screen size may need correcting.
    if (crtcInfo->mode != mode) {
        XErrorTrap trap(display);
        const Status status =
            XRRSetCrtcConfig(display, resources.get(), crtc, CurrentTime, crtcInfo->x, crtcInfo->y,
                             mode, crtcInfo->rotation, crtcInfo->outputs, crtcInfo->noutput);
        // A refusal can come as an X error or as a returned status, so both are checked.
        if (trap.Failed() || status != RRSetConfigSuccess) {
            if (grown.width != before.width || grown.height != before.height)
                SetScreenSize(display, before);
            return false;
        }
    }

    // Millimetres are compared too, since the pixel size may already match while the physical size
    // does not.
    if (target.width != grown.width || target.height != grown.height ||
        target.widthMm != grown.widthMm || target.heightMm != grown.heightMm)
        return SetScreenSize(display, target);
    return true;
}

std::optional<CrtcSnapshot> TakeSnapshot(Display* display)
{
    if (!Available(display))
        return std::nullopt;
    Resources resources = GetResources(display);
    if (!resources)
        return std::nullopt;
    const RROutput output = PrimaryOutput(display, *resources);
    if (output == None)
        return std::nullopt;
    OutputInfo outputInfo(XRRGetOutputInfo(display, resources.get(), output));
    // Needed because PrimaryOutput may return a marked output that is switched off.
    if (!outputInfo || outputInfo->crtc == None)
        return std::nullopt;
    CrtcInfo crtcInfo(XRRGetCrtcInfo(display, resources.get(), outputInfo->crtc));
    if (!crtcInfo || crtcInfo->mode == None)
        return std::nullopt;
    const ScreenSize screen = CurrentScreen(display);
    return CrtcSnapshot{outputInfo->crtc, crtcInfo->mode, screen.width,
                        screen.height,    screen.widthMm, screen.heightMm};
}

bool RestoreSnapshot(Display* display, const CrtcSnapshot& snapshot)
{
    if (!Available(display))
        return false;
    const ScreenSize exact{snapshot.screenWidth, snapshot.screenHeight, snapshot.screenWidthMm,
                           snapshot.screenHeightMm};
    // Position, rotation and outputs are not in the snapshot; they are taken from the CRTC as it
    // is at this moment.
    return PutModeOnCrtc(display, snapshot.crtc, snapshot.mode, &exact);
}

}
