// SPDX-License-Identifier: MIT
#include "idle/ScreenSaverService.h"

#include "core/report/Report.h"

#include <cstring>
#include <systemd/sd-bus.h>

namespace fish::idle {

namespace {

// Serves the ScreenSaver interface on the session bus and keeps a table of who holds the saver
// off. Start puts one object at two paths, follows changes of name owners and then asks for the
// name. Inhibit adds a holder under a new cookie; UnInhibit or the holder's departure from the bus
// removes it, and Holds is true while the table has an entry. The callbacks share that table and
// run as the bus is processed, so the SessionBus must outlive the service.
constexpr const char* kName = "org.freedesktop.ScreenSaver";
// A program needs one inhibitor, a few at most; a program that asks for more than this without
// giving any back is refused rather than let fill the watcher's memory.
constexpr std::size_t kMostPerConnection = 64;
// Names and reasons are for the notes; a longer text is cut.
constexpr std::size_t kLongestText = 200;

// "player" and "video" give "player (video)"; with both empty the text is "a program".
std::string Describe(const std::string& application, const std::string& reason)
{
    return (application.empty() ? std::string("a program") : application) +
           (reason.empty() ? std::string() : " (" + reason + ")");
}

}

Result<std::unique_ptr<ScreenSaverService>> ScreenSaverService::Start(SessionBus& bus,
                                                                      const IdleWatch& watch)
{
    std::unique_ptr<ScreenSaverService> service(new ScreenSaverService(bus, watch));
    sd_bus* b = bus.Bus();
    // Static because sd-bus keeps a pointer to the table for as long as the objects are
    // registered.
    static const sd_bus_vtable table[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Inhibit", "ss", "u", &OnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("UnInhibit", "u", "", &OnUnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("GetActive", "", "b", &OnGetActive, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    // Both paths lead to the same service, so a cookie taken at one can be given back at the
    // other.
    int r = sd_bus_add_object_vtable(b, &service->slots_[0], "/ScreenSaver", kName, table,
                                     service.get());
    if (r >= 0)
        r = sd_bus_add_object_vtable(b, &service->slots_[1], "/org/freedesktop/ScreenSaver", kName,
                                     table, service.get());
    // Followed before the name is asked for, so that a change of owner right after the request is
    // not missed.
    if (r >= 0)
        r = sd_bus_match_signal(b, &service->slots_[2], "org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                &ScreenSaverService::OnNameOwnerChanged, service.get());
    if (r < 0)
        return Fail(std::string("cannot serve ") + kName + ": " + std::strerror(-r));
    // Queued behind another owner, the name comes to us when that one leaves; a desktop's own
    // service that starts later may take it over (and the watcher queues again).
    r = sd_bus_request_name(b, kName, SD_BUS_NAME_QUEUE | SD_BUS_NAME_ALLOW_REPLACEMENT);
    if (r < 0)
        return Fail(std::string("cannot ask for the name ") + kName + ": " + std::strerror(-r));
    // The request returns a positive number when the name is ours at once and 0 when we are
    // queued. Later changes come through OnNameOwnerChanged.
    service->ownsName_ = r > 0;
    return service;
}

ScreenSaverService::~ScreenSaverService()
{
    // Slots that Start never filled are null, which the unref accepts.
    for (sd_bus_slot* slot : slots_)
        sd_bus_slot_unref(slot);
    sd_bus_release_name(bus_.Bus(), kName);
}

int ScreenSaverService::OnInhibit(sd_bus_message* message, void* self, sd_bus_error* error)
{
    auto& service = *static_cast<ScreenSaverService*>(self);
    const char* application = nullptr;
    const char* reason = nullptr;
    // A negative return makes sd-bus answer the caller with an error. The strings read here belong
    // to the message, so the holder below gets copies.
    if (const int r = sd_bus_message_read(message, "ss", &application, &reason); r < 0)
        return r;
    const char* sender = sd_bus_message_get_sender(message);
    const std::string connection = sender ? sender : "";
    // Holders are keyed by cookie, so those of one connection are counted by a walk. With 64 held,
    // the next request is refused and nothing is stored.
    std::size_t held = 0;
    for (const auto& [cookie, holder] : service.holders_)
        held += holder.connection == connection ? 1 : 0;
    if (held >= kMostPerConnection)
        return sd_bus_error_setf(error, SD_BUS_ERROR_LIMITS_EXCEEDED,
                                 "this connection holds %zu inhibitors already", held);
    // The counter wraps to 0 after 4294967295; 0 is skipped, so no caller gets it as a cookie.
    std::uint32_t cookie = service.nextCookie_++;
    if (cookie == 0)
        cookie = service.nextCookie_++;
    service.holders_[cookie] = Holder{connection, std::string(application).substr(0, kLongestText),
                                      std::string(reason).substr(0, kLongestText)};
    ReportNote("held off by " +
               Describe(service.holders_[cookie].application, service.holders_[cookie].reason));
    return sd_bus_reply_method_return(message, "u", cookie);
}

int ScreenSaverService::OnUnInhibit(sd_bus_message* message, void* self, sd_bus_error* error)
{
    auto& service = *static_cast<ScreenSaverService*>(self);
    std::uint32_t cookie = 0;
    if (const int r = sd_bus_message_read(message, "u", &cookie); r < 0)
        return r;
    const char* sender = sd_bus_message_get_sender(message);
    const auto found = service.holders_.find(cookie);
    // An unknown cookie and one held by another connection get the same answer, and neither
    // changes the table.
    if (found == service.holders_.end() || found->second.connection != (sender ? sender : ""))
        return sd_bus_error_setf(error, SD_BUS_ERROR_INVALID_ARGS,
                                 "this connection holds no inhibitor %u", cookie);
    // The note comes before the erase, which destroys the texts it uses.
    ReportNote(Describe(found->second.application, found->second.reason) +
               " no longer holds the saver off");
    service.holders_.erase(found);
    return sd_bus_reply_method_return(message, "");
}

int ScreenSaverService::OnGetActive(sd_bus_message* message, void* self, sd_bus_error*)
{
    const auto& service = *static_cast<ScreenSaverService*>(self);
    // "b" reads an int from the variadic arguments. The answer is whether the saver runs, not
    // whether something holds it off.
    return sd_bus_reply_method_return(message, "b", service.watch_.SaverRuns() ? 1 : 0);
}

int ScreenSaverService::OnNameOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto& service = *static_cast<ScreenSaverService*>(self);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0)
        return 0;
    // The match has no filter by name, so changes of other names arrive too. For ours, the new
    // owner is compared with our own unique name; an empty one, when nobody owns it, gives false.
    if (std::strcmp(name, kName) == 0) {
        const char* unique = nullptr;
        sd_bus_get_unique_name(service.bus_.Bus(), &unique);
        service.ownsName_ = unique && std::strcmp(newOwner, unique) == 0;
        return 0;
    }
    // A connection that leaves the bus lets go of everything it held.
    if (name[0] != ':' || newOwner[0] != '\0')
        return 0;
    for (auto it = service.holders_.begin(); it != service.holders_.end();) {
        if (it->second.connection == name) {
            ReportNote(Describe(it->second.application, it->second.reason) +
                       " left the bus: it no longer holds the saver off");
            // erase gives the next entry, so only the other branch steps forward.
            it = service.holders_.erase(it);
        } else {
            ++it;
        }
    }
    return 0;
}

}
