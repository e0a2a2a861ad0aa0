// SPDX-License-Identifier: MIT
#include "idle/MutterIdleSource.h"

#include <cstring>

namespace fish::idle {

namespace {

// Turns the signals of GNOME's idle monitor into SessionIdle and SessionActive calls on the
// IdleWatch. Open follows WatchFired, then adds one idle watch whose id stays in use for the
// object's life. When it fires, OnWatchFired goes to BecameIdle, which adds a user-active watch
// for the next input. Both ids are shared by these methods, and 0 stands for no watch. The
// destructor still calls over the bus, so the SessionBus must outlive this object.
constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";

}

Result<std::unique_ptr<MutterIdleSource>> MutterIdleSource::Open(SessionBus& bus, IdleWatch& watch)
{
    if (!bus.HasOwner(kService))
        return Fail("no GNOME idle monitor on the session bus");
    // sd-bus keeps this address as the callback's argument, so the object must not move. An early
    // return below destroys it, and the destructor undoes what was registered so far.
    std::unique_ptr<MutterIdleSource> source(new MutterIdleSource(bus, watch));
    // The signal is watched before the watch exists, so that no firing is missed.
    const int r = sd_bus_match_signal(bus.Bus(), &source->slot_, kService, kPath, kInterface,
                                      "WatchFired", &MutterIdleSource::OnWatchFired, source.get());
    if (r < 0)
        return Fail(std::string("cannot follow GNOME's idle monitor: ") + std::strerror(-r));
    const auto interval = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(watch.IdleTime()).count());
    const Result<std::uint32_t> idle = source->AddWatch("AddIdleWatch", interval);
    if (!idle)
        return Fail(idle.Error());
    source->idleWatch_ = *idle;
    // A watch fires when the idle time reaches it; a session idle for longer already is idle now.
    if (source->Idletime() >= interval)
        source->BecameIdle();
    return source;
}

MutterIdleSource::~MutterIdleSource()
{
    // The slot goes first, so that no signal can reach an object on its way out.
    sd_bus_slot_unref(slot_);
    for (std::uint32_t id : {idleWatch_, activeWatch_}) {
        if (id != 0)
            sd_bus_call_method(bus_.Bus(), kService, kPath, kInterface, "RemoveWatch", nullptr,
                               nullptr, "u", id);
    }
}

Result<std::uint32_t> MutterIdleSource::AddWatch(const char* method, std::uint64_t interval)
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // The call is variadic and reads its arguments by the signature: "t" needs the 64-bit
    // interval, while the user-active watch takes none and ignores it.
    const int r = std::strcmp(method, "AddIdleWatch") == 0
                      ? sd_bus_call_method(bus_.Bus(), kService, kPath, kInterface, method, &error,
                                           &reply, "t", interval)
                      : sd_bus_call_method(bus_.Bus(), kService, kPath, kInterface, method, &error,
                                           &reply, "");
    std::uint32_t id = 0;
    // Copied here because the error that owns the text is freed below.
    const std::string why = error.message ? error.message : std::strerror(-r);
    if (r >= 0)
        sd_bus_message_read(reply, "u", &id);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    // An id of 0 counts as a refusal, since the fields use 0 for no watch.
    if (r < 0 || id == 0)
        return Fail(std::string("GNOME's idle monitor refused ") + method + ": " + why);
    return id;
}

// A failed call gives 0, which callers read as input just now.
std::uint64_t MutterIdleSource::Idletime()
{
    sd_bus_message* reply = nullptr;
    std::uint64_t idletime = 0;
    if (sd_bus_call_method(bus_.Bus(), kService, kPath, kInterface, "GetIdletime", nullptr, &reply,
                           "") >= 0)
        sd_bus_message_read(reply, "t", &idletime);
    sd_bus_message_unref(reply);
    return idletime;
}

void MutterIdleSource::BecameIdle()
{
    watch_.SessionIdle();
    // A user-active watch is still pending; a second would overwrite its id.
    if (activeWatch_ != 0)
        return;
    if (const Result<std::uint32_t> active = AddWatch("AddUserActiveWatch", 0); active)
        activeWatch_ = *active;
    // Input between the idle watch and the new one would go unseen: look at the idle time.
    const auto interval = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(watch_.IdleTime()).count());
    // With an interval of 300000 ms, an idle time of 40 means input came during the calls above.
    // The watch is taken back and its id cleared, so a late firing matches nothing in
    // OnWatchFired.
    if (Idletime() < interval) {
        if (activeWatch_ != 0)
            sd_bus_call_method(bus_.Bus(), kService, kPath, kInterface, "RemoveWatch", nullptr,
                               nullptr, "u", activeWatch_);
        activeWatch_ = 0;
        watch_.SessionActive();
    }
}

int MutterIdleSource::OnWatchFired(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto& source = *static_cast<MutterIdleSource*>(self);
    std::uint32_t id = 0;
    if (sd_bus_message_read(message, "u", &id) < 0)
        return 0;
    if (id == source.idleWatch_) {
        source.BecameIdle();
    } else if (id != 0 && id == source.activeWatch_) {
        // A user-active watch fires once and is gone.
        source.activeWatch_ = 0;
        source.watch_.SessionActive();
    }
    return 0;
}

}
