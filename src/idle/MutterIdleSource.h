// SPDX-License-Identifier: MIT
#pragma once

// The idle source of a GNOME session (Wayland or X11): GNOME's idle monitor on the session bus,
// org.gnome.Mutter.IdleMonitor at /org/gnome/Mutter/IdleMonitor/Core. An idle watch of the idle
// time fires when the session has been idle that long, a user-active watch (added then) at the
// next input; both arrive as WatchFired signals, so nothing here wakes on a clock.

#include "idle/IdleSource.h"
#include "idle/SessionBus.h"

#include <cstdint>
#include <systemd/sd-bus.h>

namespace fish::idle {

class MutterIdleSource final : public IdleSource {
public:
    // Fails when no idle monitor is on the bus.
    static Result<std::unique_ptr<MutterIdleSource>> Open(SessionBus& bus, IdleWatch& watch);
    ~MutterIdleSource() override;

    std::string Name() const override { return "GNOME's idle monitor on the session bus"; }
    // It speaks over the session bus, which the loop waits on already.
    int Fd() const override { return -1; }
    Result<void> Process(Clock::time_point) override { return {}; }

private:
    MutterIdleSource(SessionBus& bus, IdleWatch& watch)
        : bus_(bus)
        , watch_(watch)
    {}
    static int OnWatchFired(sd_bus_message* message, void* self, sd_bus_error* error);
    // The session is idle: watch for the next input, and look whether it came already.
    void BecameIdle();
    Result<std::uint32_t> AddWatch(const char* method, std::uint64_t interval);
    std::uint64_t Idletime();

    SessionBus& bus_;
    IdleWatch& watch_;
    sd_bus_slot* slot_ = nullptr;
    std::uint32_t idleWatch_ = 0;
    std::uint32_t activeWatch_ = 0;
};

}
