// SPDX-License-Identifier: MIT
#include "idle/SessionSetup.h"

#include "idle/MutterIdleSource.h"
#include "idle/WaylandIdleSource.h"
#include "idle/X11IdleSource.h"

#include "core/report/Report.h"

#include <cstdlib>

namespace fish::idle {

// Picks how the watcher learns that the session is idle and gathers what may hold the saver off.
// SetUpSession opens the session bus with its inhibitors first, then tries the idle sources in
// order: Wayland, GNOME's monitor, X11. The first that opens is kept, and without one the setup
// fails. The lists given out here are plain pointers, valid only while the setup owns the objects.
std::vector<Waitable*> SessionSetup::Waitables() const
{
    std::vector<Waitable*> waitables{source.get()};
    if (bus)
        waitables.push_back(bus.get());
    return waitables;
}

std::vector<Inhibitor*> SessionSetup::Inhibitors() const
{
    std::vector<Inhibitor*> inhibitors;
    if (screenSaver)
        inhibitors.push_back(screenSaver.get());
    if (gnome)
        inhibitors.push_back(gnome.get());
    return inhibitors;
}

namespace {

bool IsSet(const char* name)
{
    // A variable set to nothing counts as unset.
    const char* value = std::getenv(name);
    return value && value[0] != '\0';
}

}

Result<SessionSetup> SetUpSession(IdleWatch& watch)
{
    SessionSetup setup;
    // Without a session bus the watcher still works; only the inhibitors on it are missing.
    if (auto bus = SessionBus::Open(); bus) {
        setup.bus = std::move(*bus);
        // The service keeps a reference to the SessionBus itself, which stays at its address when
        // the setup is moved to the caller.
        if (auto service = ScreenSaverService::Start(*setup.bus, watch); service) {
            setup.screenSaver = std::move(*service);
            if (!setup.screenSaver->OwnsName())
                ReportNote(
                    "another program serves org.freedesktop.ScreenSaver; this watcher "
                    "takes over the name when that one ends");
        } else {
            ReportError(service.Error());
        }
        // Failure here goes unreported, and the setup goes on without these flags.
        if (auto gnome = GnomeInhibitors::Open(*setup.bus); gnome)
            setup.gnome = std::move(*gnome);
    } else {
        ReportError(bus.Error() + "; programs cannot hold the saver off");
    }
    std::string why;
    if (IsSet("WAYLAND_DISPLAY")) {
        auto wayland = WaylandIdleSource::Open(watch);
        if (wayland) {
            setup.source = std::move(*wayland);
            return setup;
        }
        why = wayland.Error();
    }
    // Also tried when WAYLAND_DISPLAY is unset, so a GNOME session on X11 gets its monitor before
    // the X11 source. Its error is not kept; the message at the end covers it for Wayland.
    if (setup.bus) {
        if (auto mutter = MutterIdleSource::Open(*setup.bus, watch); mutter) {
            setup.source = std::move(*mutter);
            return setup;
        }
    }
    // Xwayland's X server sees only the input of X11 programs: under a compositor it would call a
    // busy session idle.
    if (IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        auto x11 = X11IdleSource::Open(watch);
        if (x11) {
            setup.source = std::move(*x11);
            return setup;
        }
        why += (why.empty() ? "" : "; ") + x11.Error();
    }
    // With only DISPLAY set, the X11 error stands alone; with WAYLAND_DISPLAY set, the Wayland
    // error gets the GNOME part added.
    if (why.empty())
        why = "neither WAYLAND_DISPLAY nor DISPLAY is set";
    else if (IsSet("WAYLAND_DISPLAY"))
        why += ", and there is no GNOME idle monitor on the session bus";
    return Fail("cannot tell when the session is idle: " + why);
}

}
