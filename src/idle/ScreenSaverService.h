// SPDX-License-Identifier: MIT
#pragma once

// org.freedesktop.ScreenSaver on the session bus: the interface browsers and video players call
// to hold the saver off while they play ("Inhibit(application, reason)" gives a cookie,
// "UnInhibit(cookie)" lets go), at /ScreenSaver and /org/freedesktop/ScreenSaver.
//
// The watcher serves it when no other program owns the name, and queues for the name otherwise
// (it gets it when the owner leaves); a desktop service that asks to replace it gets the name. An inhibitor counts until its holder lets go or leaves the
// bus; only the connection that took a cookie may give it back.

#include "idle/IdleWatch.h"
#include "idle/Inhibitor.h"
#include "idle/SessionBus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <systemd/sd-bus.h>

namespace fish::idle {

class ScreenSaverService final : public Inhibitor {
public:
    // Fails when the objects cannot be put on the bus at all.
    static Result<std::unique_ptr<ScreenSaverService>> Start(SessionBus& bus,
                                                             const IdleWatch& watch);
    ~ScreenSaverService() override;

    bool Holds() const override { return !holders_.empty(); }
    // Whether the watcher owns the name now (else it waits in the queue).
    bool OwnsName() const { return ownsName_; }

private:
    struct Holder {
        std::string connection;
        std::string application;
        std::string reason;
    };

    ScreenSaverService(SessionBus& bus, const IdleWatch& watch)
        : bus_(bus)
        , watch_(watch)
    {}
    static int OnInhibit(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnUnInhibit(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnGetActive(sd_bus_message* message, void* self, sd_bus_error* error);
    static int OnNameOwnerChanged(sd_bus_message* message, void* self, sd_bus_error* error);

    SessionBus& bus_;
    const IdleWatch& watch_;
    std::map<std::uint32_t, Holder> holders_;
    std::uint32_t nextCookie_ = 1;
    bool ownsName_ = false;
    sd_bus_slot* slots_[3] = {};
};

}
