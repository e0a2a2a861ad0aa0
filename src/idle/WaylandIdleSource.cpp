// SPDX-License-Identifier: MIT
#include "idle/WaylandIdleSource.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "kde-idle-client-protocol.h"

#include <cerrno>
#include <cstring>
#include <wayland-client.h>

namespace fish::idle {

// Turns a compositor's idle and resumed events into SessionIdle() and SessionActive() calls on the
// IdleWatch. Open() connects, lets the registry callback bind the seat and the idle protocols,
// then asks one of them for a notification after the watch's idle time. From then on the watcher's
// loop drives it: BeforeWait() handles queued events and sends requests, Process() reads new ones,
// and the callbacks run inside these calls. They all reach the connection through one Globals
// object, which also releases it.
struct WaylandIdleSource::Globals {
    IdleWatch* watch = nullptr;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_seat* seat = nullptr;
    ext_idle_notifier_v1* notifier = nullptr;
    ext_idle_notification_v1* notification = nullptr;
    org_kde_kwin_idle* kdeIdle = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout = nullptr;

    ~Globals()
    {
        // Objects go before the ones they were made from, and the connection last, since
        // destroying a proxy needs it. The null checks let a half-finished Open() clean up the
        // same way.
        if (notification)
            ext_idle_notification_v1_destroy(notification);
        if (notifier)
            ext_idle_notifier_v1_destroy(notifier);
        if (kdeTimeout)
            org_kde_kwin_idle_timeout_release(kdeTimeout);
        if (kdeIdle)
            org_kde_kwin_idle_destroy(kdeIdle);
        if (seat)
            wl_seat_destroy(seat);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }
};

namespace {

using Globals = WaylandIdleSource::Globals;

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t)
{
    auto& g = *static_cast<Globals*>(data);
    // The first seat is the session's; the idle protocols count input per seat.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g.seat)
        g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0)
        g.notifier = static_cast<ext_idle_notifier_v1*>(
            wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1));
    else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0)
        g.kdeIdle = static_cast<org_kde_kwin_idle*>(
            wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1));
}

// Does nothing, but must exist: libwayland aborts when an event meets an empty listener slot.
void OnGlobalRemove(void*, wl_registry*, std::uint32_t)
{}

const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

void OnIdled(void* data, ext_idle_notification_v1*)
{
    static_cast<Globals*>(data)->watch->SessionIdle();
}

void OnResumed(void* data, ext_idle_notification_v1*)
{
    static_cast<Globals*>(data)->watch->SessionActive();
}

const ext_idle_notification_v1_listener kNotificationListener{OnIdled, OnResumed};

void OnKdeIdle(void* data, org_kde_kwin_idle_timeout*)
{
    static_cast<Globals*>(data)->watch->SessionIdle();
}

void OnKdeResumed(void* data, org_kde_kwin_idle_timeout*)
{
    static_cast<Globals*>(data)->watch->SessionActive();
}

const org_kde_kwin_idle_timeout_listener kTimeoutListener{OnKdeIdle, OnKdeResumed};

// Reads errno, so it must be called straight after the call that failed.
Failure Lost()
{
    return Fail(std::string("the Wayland compositor went away: ") + std::strerror(errno));
}

}

Result<std::unique_ptr<WaylandIdleSource>> WaylandIdleSource::Open(IdleWatch& watch)
{
    // The listeners keep this object's address, so it lives on the heap: moving the pointer into
    // the source leaves the address as it is.
    auto g = std::make_unique<Globals>();
    g->watch = &watch;
    g->display = wl_display_connect(nullptr);
    if (!g->display)
        return Fail("cannot connect to the Wayland compositor (WAYLAND_DISPLAY)");
    g->registry = wl_display_get_registry(g->display);
    wl_registry_add_listener(g->registry, &kRegistryListener, g.get());
    // The first round trip returns once the registry has announced its globals; before it, seat
    // and protocols are still null.
    if (wl_display_roundtrip(g->display) < 0)
        return Lost();
    if (!g->seat)
        return Fail("the Wayland compositor offers no seat");

    // Both protocols take milliseconds: 10 minutes become 600,000.
    const auto timeout = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(watch.IdleTime()).count());
    if (g->notifier) {
        g->notification = ext_idle_notifier_v1_get_idle_notification(g->notifier, timeout, g->seat);
        ext_idle_notification_v1_add_listener(g->notification, &kNotificationListener, g.get());
    } else if (g->kdeIdle) {
        g->kdeTimeout = org_kde_kwin_idle_get_idle_timeout(g->kdeIdle, g->seat, timeout);
        org_kde_kwin_idle_timeout_add_listener(g->kdeTimeout, &kTimeoutListener, g.get());
    } else {
        return Fail(
            "the Wayland compositor offers no idle notification (neither "
            "ext-idle-notify-v1 nor org_kde_kwin_idle)");
    }
    // The second round trip brings out a refusal of the request above while Open() can still fail.
    if (wl_display_roundtrip(g->display) < 0)
        return Lost();
    return std::unique_ptr<WaylandIdleSource>(new WaylandIdleSource(std::move(g)));
}

WaylandIdleSource::WaylandIdleSource(std::unique_ptr<Globals> globals)
    : globals_(std::move(globals))
{}

WaylandIdleSource::~WaylandIdleSource() = default;

std::string WaylandIdleSource::Name() const
{
    return globals_->notification ? "the compositor's ext-idle-notify-v1"
                                  : "the compositor's KDE idle protocol (org_kde_kwin_idle)";
}

int WaylandIdleSource::Fd() const
{
    return wl_display_get_fd(globals_->display);
}

Result<void> WaylandIdleSource::BeforeWait()
{
    // Events may already have been read into the queue, where poll() cannot see them; left there,
    // they would wait for the next traffic on the socket.
    if (wl_display_dispatch_pending(globals_->display) < 0)
        return Lost();
    // EAGAIN means the socket is full: the rest stays buffered and is sent on a later pass.
    if (wl_display_flush(globals_->display) < 0 && errno != EAGAIN)
        return Lost();
    return {};
}

Result<void> WaylandIdleSource::Process(Clock::time_point)
{
    // Blocks when no event is there, so it should be called only after poll() has reported the
    // descriptor.
    if (wl_display_dispatch(globals_->display) < 0)
        return Lost();
    return {};
}

}
