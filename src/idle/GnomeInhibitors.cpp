// SPDX-License-Identifier: MIT
#include "idle/GnomeInhibitors.h"

#include "core/report/Report.h"

#include <cstring>

namespace fish::idle {

namespace {

// Keeps held_ in step with what GNOME's session manager answers about idle inhibitors. Open
// subscribes to the added and removed signals before the first Ask, so that no change falls
// between the two; each signal then makes OnInhibitorsChanged ask again.
constexpr const char* kService = "org.gnome.SessionManager";
constexpr const char* kPath = "/org/gnome/SessionManager";
constexpr std::uint32_t kIdleFlag = 8;

}

Result<std::unique_ptr<GnomeInhibitors>> GnomeInhibitors::Open(SessionBus& bus)
{
    if (!bus.HasOwner(kService))
        return Fail("no GNOME session manager on the session bus");
    // The matches below keep this raw address as their callback argument, so the object must stay
    // at one place on the heap.
    std::unique_ptr<GnomeInhibitors> inhibitors(new GnomeInhibitors(bus));
    int r = 0;
    for (int i = 0; i < 2 && r >= 0; ++i)
        r = sd_bus_match_signal(bus.Bus(), &inhibitors->slots_[i], kService, kPath, kService,
                                i == 0 ? "InhibitorAdded" : "InhibitorRemoved",
                                &GnomeInhibitors::OnInhibitorsChanged, inhibitors.get());
    if (r < 0)
        return Fail(std::string("cannot follow GNOME's inhibitors: ") + std::strerror(-r));
    inhibitors->Ask();
    return inhibitors;
}

GnomeInhibitors::~GnomeInhibitors()
{
    // Releasing a slot drops its match, so no signal can reach the destroyed object.
    for (sd_bus_slot* slot : slots_)
        sd_bus_slot_unref(slot);
}

void GnomeInhibitors::Ask()
{
    sd_bus_message* reply = nullptr;
    int inhibited = 0;
    // A failed call leaves inhibited at 0, which releases the hold.
    if (sd_bus_call_method(bus_.Bus(), kService, kPath, kService, "IsInhibited", nullptr, &reply,
                           "u", kIdleFlag) >= 0)
        sd_bus_message_read(reply, "b", &inhibited);
    sd_bus_message_unref(reply);
    if ((inhibited != 0) != held_)
        ReportNote(inhibited ? "held off by an inhibitor of GNOME's session"
                             : "GNOME's session no longer holds the saver off");
    held_ = inhibited != 0;
}

int GnomeInhibitors::OnInhibitorsChanged(sd_bus_message*, void* self, sd_bus_error*)
{
    static_cast<GnomeInhibitors*>(self)->Ask();
    return 0;
}

}
