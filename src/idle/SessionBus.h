// SPDX-License-Identifier: MIT
#pragma once

// The session's message bus (sd-bus), waited on in the watcher's loop like any other connection.
// The inhibitor service, GNOME's inhibitor flags and GNOME's idle monitor all speak over it.

#include "idle/IdleSource.h"

#include <memory>
#include <string>

struct sd_bus;

namespace fish::idle {

class SessionBus final : public Waitable {
public:
    // Connects to $DBUS_SESSION_BUS_ADDRESS (or the user's bus in the runtime folder).
    static Result<std::unique_ptr<SessionBus>> Open();
    ~SessionBus() override;

    sd_bus* Bus() const { return bus_; }
    // Whether some connection owns the well-known name now.
    bool HasOwner(const std::string& name) const;

    int Fd() const override;
    Result<void> BeforeWait() override;
    std::optional<Clock::time_point> Deadline() const override;
    Result<void> Process(Clock::time_point now) override;

private:
    explicit SessionBus(sd_bus* bus)
        : bus_(bus)
    {}
    sd_bus* bus_;
};

}
