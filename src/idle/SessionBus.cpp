// SPDX-License-Identifier: MIT
#include "idle/SessionBus.h"

#include <cstring>
#include <systemd/sd-bus.h>

namespace fish::idle {

namespace {

// Wraps an sd-bus connection so that the watcher's loop can wait on it. Before each wait
// BeforeWait handles queued messages and sends pending output; the loop then waits on Fd until
// Deadline, and Process handles what came. Registered callbacks run inside this draining, which
// goes on until sd-bus has nothing left to do.
Result<void> DrainMessages(sd_bus* bus)
{
    for (;;) {
        const int r = sd_bus_process(bus, nullptr);
        if (r < 0)
            return Fail(std::string("the session bus went away: ") + std::strerror(-r));
        if (r == 0)
            return {};
    }
}

}

Result<std::unique_ptr<SessionBus>> SessionBus::Open()
{
    sd_bus* bus = nullptr;
    const int r = sd_bus_open_user(&bus);
    if (r < 0)
        return Fail(std::string("no session bus: ") + std::strerror(-r));
    return std::unique_ptr<SessionBus>(new SessionBus(bus));
}

Result<std::unique_ptr<SessionBus>> SessionBus::OpenSystem()
{
    sd_bus* bus = nullptr;
    const int r = sd_bus_open_system(&bus);
    if (r < 0)
        return Fail(std::string("no system bus: ") + std::strerror(-r));
    // In microseconds, so 3 seconds; the session bus keeps sd-bus's default.
    sd_bus_set_method_call_timeout(bus, 3 * 1000 * 1000);
    return std::unique_ptr<SessionBus>(new SessionBus(bus));
}

SessionBus::~SessionBus()
{
    // Sends what is still queued before closing. Objects that use Bus() in their destructors must
    // be gone by now.
    sd_bus_flush_close_unref(bus_);
}

bool SessionBus::HasOwner(const std::string& name) const
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int owned = 0;
    // A failed call leaves `owned` at 0, so it reads as no owner.
    if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                           name.c_str()) >= 0)
        sd_bus_message_read(reply, "b", &owned);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return owned != 0;
}

int SessionBus::Fd() const
{
    return sd_bus_get_fd(bus_);
}

Result<void> SessionBus::BeforeWait()
{
    // Messages sd-bus has already read no longer make the descriptor readable, so they are handled
    // before sleeping. The flush comes second because handlers may queue replies.
    if (Result<void> drained = DrainMessages(bus_); !drained)
        return drained;
    if (const int r = sd_bus_flush(bus_); r < 0)
        return Fail(std::string("the session bus went away: ") + std::strerror(-r));
    return {};
}

std::optional<Clock::time_point> SessionBus::Deadline() const
{
    // sd-bus counts on CLOCK_MONOTONIC, as steady_clock does here.
    std::uint64_t usec = 0;
    // UINT64_MAX means no timeout is pending. A value of 0 means work is due now and gives a time
    // long past, so the wait ends at once.
    if (sd_bus_get_timeout(bus_, &usec) < 0 || usec == UINT64_MAX)
        return std::nullopt;
    return Clock::time_point(std::chrono::microseconds(usec));
}

Result<void> SessionBus::Process(Clock::time_point)
{
    return DrainMessages(bus_);
}

}
