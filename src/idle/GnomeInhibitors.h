// SPDX-License-Identifier: MIT
#pragma once

// GNOME's own inhibitor flags: a program that asks GNOME's session to keep the session from going
// idle (org.gnome.SessionManager Inhibit with the idle flag, 8; GNOME Shell passes on the
// org.freedesktop.ScreenSaver inhibitors it serves the same way) holds the saver off. The flag is
// asked for again whenever an inhibitor comes or goes.

#include "idle/Inhibitor.h"
#include "idle/SessionBus.h"

#include <systemd/sd-bus.h>

namespace fish::idle {

class GnomeInhibitors final : public Inhibitor {
public:
    // Fails when GNOME's session manager is not on the bus.
    static Result<std::unique_ptr<GnomeInhibitors>> Open(SessionBus& bus);
    ~GnomeInhibitors() override;

    bool Holds() const override { return held_; }

private:
    explicit GnomeInhibitors(SessionBus& bus)
        : bus_(bus)
    {}
    static int OnInhibitorsChanged(sd_bus_message* message, void* self, sd_bus_error* error);
    void Ask();

    SessionBus& bus_;
    sd_bus_slot* slots_[2] = {};
    bool held_ = false;
};

}
