// SPDX-License-Identifier: MIT
#pragma once

// A message bus (sd-bus), waited on in the watcher's loop like any other connection: the
// session's, over which the inhibitor service, GNOME's inhibitor flags and GNOME's idle monitor
// speak, and the system's, where logind is.

#include "idle/IdleSource.h"

#include <memory>
#include <string>

struct sd_bus;

namespace fish::idle {

class SessionBus final : public Waitable {
public:
    // Connects to $DBUS_SESSION_BUS_ADDRESS (or the user's bus in the runtime folder).
    static Result<std::unique_ptr<SessionBus>> Open();
    // Connects to $DBUS_SYSTEM_BUS_ADDRESS (or the system's bus), with calls that give up after a
    // few seconds: a system service that hangs must not hang the watcher.
    static Result<std::unique_ptr<SessionBus>> OpenSystem();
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
