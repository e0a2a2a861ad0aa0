// SPDX-License-Identifier: MIT
#pragma once

// What the watcher listens to in this session, chosen once at its start: the best idle source the
// session offers, the session bus and the inhibitors on it.
//
// Sources, the first that works: a Wayland compositor's idle notification (ext-idle-notify, else
// the KDE idle protocol) when WAYLAND_DISPLAY is set; GNOME's idle monitor on the session bus;
// the X11 screen-saver extension when DISPLAY is set and WAYLAND_DISPLAY is not (Xwayland's
// server never sees the input of Wayland programs).

#include "idle/GnomeInhibitors.h"
#include "idle/IdleSource.h"
#include "idle/Inhibitor.h"
#include "idle/ScreenSaverService.h"
#include "idle/SessionBus.h"

#include <memory>
#include <vector>

namespace fish::idle {

struct SessionSetup {
    // Declared first, so that it is closed last: the others speak over it.
    std::unique_ptr<SessionBus> bus;
    std::unique_ptr<ScreenSaverService> screenSaver;
    std::unique_ptr<GnomeInhibitors> gnome;
    std::unique_ptr<IdleSource> source;

    std::vector<Waitable*> Waitables() const;
    std::vector<Inhibitor*> Inhibitors() const;
};

Result<SessionSetup> SetUpSession(IdleWatch& watch);

}
