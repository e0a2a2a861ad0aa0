// SPDX-License-Identifier: MIT
#include "x11/modes/Monitors.h"

#include "x11/modes/RandrScreen.h"

#include <algorithm>
#include <optional>

namespace fish::x11 {

namespace {

// Works out the monitor rectangles on the X screen and whether the primary output also covers
// another monitor. Both public functions open a connection of their own, copy out the RandR
// monitors and the rectangle of the primary output's CRTC, close the connection and do the
// geometry on the copies. Right and bottom edges lie one past the last pixel, so boxes that only
// touch do not overlap.
struct Box {
    int left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};

// Boxes that do not meet come out with right <= left or bottom <= top, which Empty reports:
// columns 0 to 1920 and 1920 to 3840 give left 1920 and right 1920.
Box Intersect(const Box& a, const Box& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The outputs are kept beside the area so that the primary can be found by its output when no
// monitor carries the primary flag.
struct Listed {
    MonitorArea area;
    std::vector<RROutput> outputs;
};

bool HasMonitors(Display* display)
{
    // The monitor requests came with RandR 1.5, so 1.4 fails here while 1.5 and 2.0 pass.
    int major = 0, minor = 0;
    return randr::Available(display) && XRRQueryVersion(display, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 5));
}

std::vector<Listed> ReadRandrMonitors(Display* display)
{
    std::vector<Listed> listed;
    int count = 0;
    // True asks for active monitors only.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (!monitors)
        return listed;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = monitors[i];
        Listed one;
        if (char* name = m.name != 0 ? XGetAtomName(display, m.name) : nullptr) {
            one.area.name = name;
            XFree(name);
        }
        one.area.x = m.x;
        one.area.y = m.y;
        one.area.width = m.width;
        one.area.height = m.height;
        one.area.primary = m.primary != 0;
        // Copied, because XRRFreeMonitors releases the array that m.outputs points into.
        one.outputs.assign(m.outputs, m.outputs + m.noutput);
        listed.push_back(std::move(one));
    }
    XRRFreeMonitors(monitors);
    return listed;
}

// What the primary output's CRTC shows now, in screen pixels.
std::optional<Box> PrimaryCrtc(Display* display, RROutput& output)
{
    // The output is reported apart from the box: it stays set when the output is found but has no
    // CRTC or mode, and PrimaryOf can still match by it.
    output = None;
    if (!randr::Available(display))
        return std::nullopt;
    randr::Resources resources = randr::GetResources(display);
    if (!resources)
        return std::nullopt;
    output = randr::PrimaryOutput(display, *resources);
    if (output == None)
        return std::nullopt;
    randr::OutputInfo info(XRRGetOutputInfo(display, resources.get(), output));
    if (!info || info->crtc == None)
        return std::nullopt;
    randr::CrtcInfo crtc(XRRGetCrtcInfo(display, resources.get(), info->crtc));
    if (!crtc || crtc->mode == None)
        return std::nullopt;
    return Box{crtc->x, crtc->y, crtc->x + int(crtc->width), crtc->y + int(crtc->height)};
}

// The listed monitor that is the primary: flagged, else the one showing the primary output, else
// the first.
std::vector<Listed>::iterator PrimaryOf(std::vector<Listed>& listed, RROutput primaryOutput)
{
    auto primary =
        std::find_if(listed.begin(), listed.end(), [](const Listed& l) { return l.area.primary; });
    if (primary == listed.end() && primaryOutput != None) {
        primary = std::find_if(listed.begin(), listed.end(), [&](const Listed& l) {
            return std::find(l.outputs.begin(), l.outputs.end(), primaryOutput) != l.outputs.end();
        });
    }
    // The list must not be empty: without a match this is its first element, and both callers
    // dereference the result.
    return primary == listed.end() ? listed.begin() : primary;
}

}

std::vector<MonitorArea> ListMonitors(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return {};
    const int screen = DefaultScreen(display);
    // The connection is new, so the size Xlib read when opening it is the current one.
    const Box whole{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};

    std::vector<Listed> listed;
    if (HasMonitors(display))
        listed = ReadRandrMonitors(display);
    RROutput primaryOutput = None;
    const std::optional<Box> crtc = PrimaryCrtc(display, primaryOutput);
    XCloseDisplay(display);

    if (listed.empty())
        return {MonitorArea{"screen", 0, 0, whole.right, whole.bottom, true}};

    const auto primary = PrimaryOf(listed, primaryOutput);
    // Moves the primary to the front and keeps the others in order: with the primary third, A B C
    // D becomes C A B D.
    std::rotate(listed.begin(), primary, primary + 1);
    listed.front().area.primary = true;

    std::vector<MonitorArea> areas;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        MonitorArea area = listed[i].area;
        area.primary = i == 0;
        Box box{area.x, area.y, area.x + area.width, area.y + area.height};
        // Only the primary is cut to its CRTC. A monitor defined as 1920 x 1080 at 0,0 whose CRTC
        // now shows 800 x 600 there becomes 800 x 600; if the two do not overlap, the listed area
        // stands.
        if (i == 0 && crtc) {
            const Box shown = Intersect(box, *crtc);
            if (!shown.Empty())
                box = shown;
        }
        box = Intersect(box, whole);
        if (box.Empty())
            continue;
        area.x = box.left;
        area.y = box.top;
        area.width = box.right - box.left;
        area.height = box.bottom - box.top;
        // Mirrored monitors share one rectangle. Names are not compared and the earlier entry
        // stays, so the primary, being first, is kept over its copies.
        const bool repeated = std::any_of(areas.begin(), areas.end(), [&](const MonitorArea& a) {
            return a.x == area.x && a.y == area.y && a.width == area.width &&
                   a.height == area.height;
        });
        if (!repeated)
            areas.push_back(area);
    }
    // Reached when no listed area overlaps the screen; the result then still has one entry, and
    // front() below is valid.
    if (areas.empty())
        areas.push_back({"screen", 0, 0, whole.right, whole.bottom, true});
    areas.front().primary = true; // even when the primary lay wholly off the screen
    return areas;
}

bool PrimaryOutputShowsOtherMonitors(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return false;
    std::vector<Listed> listed;
    if (HasMonitors(display))
        listed = ReadRandrMonitors(display);
    RROutput primaryOutput = None;
    const std::optional<Box> crtc = PrimaryCrtc(display, primaryOutput);
    XCloseDisplay(display);
    if (listed.size() < 2 || !crtc)
        return false;
    const auto primary = PrimaryOf(listed, primaryOutput);
    // The primary is skipped by address, and an overlap of a single pixel is enough. When a 3840 x
    // 1080 output is split into halves, the right half lies inside the CRTC's box and the answer
    // is true.
    return std::any_of(listed.begin(), listed.end(), [&](const Listed& l) {
        const Box box{l.area.x, l.area.y, l.area.x + l.area.width, l.area.y + l.area.height};
        return &l != &*primary && !Intersect(box, *crtc).Empty();
    });
}

}
