// SPDX-License-Identifier: MIT
#include "wayland/WaylandSaver.h"

#include "core/report/Report.h"

#include "viewporter-client-protocol.h"
#include "wayland/LayerShellProtocol.h"
#include "xdg-shell-client-protocol.h"
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <poll.h>

namespace fish::wayland {

namespace {

const wl_registry_listener kRegistryListener = {
    .global = &WaylandSaver::OnGlobal,
    .global_remove = &WaylandSaver::OnGlobalRemove,
};

const xdg_wm_base_listener kWmBaseListener = {
    .ping = [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

}

WaylandSaver::WaylandSaver(SceneMaker& maker, int stopFd)
    : stopFd_(stopFd)
{
    globals_.maker = &maker;
}

Result<std::unique_ptr<WaylandSaver>> WaylandSaver::Connect(SceneMaker& maker, int stopFd,
                                                            bool backdrop)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return Fail("cannot reach the Wayland compositor (is WAYLAND_DISPLAY right?)");
    std::unique_ptr<WaylandSaver> self(new WaylandSaver(maker, stopFd));
    self->globals_.display = display;
    self->globals_.backdrop = backdrop;
    self->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(self->registry_, &kRegistryListener, self.get());
    // The globals, then each output's description (which makes its surface), then the surfaces'
    // first configure.
    for (int i = 0; i < 3; ++i) {
        if (wl_display_roundtrip(display) < 0)
            return Fail("the Wayland compositor went away at the start");
    }
    if (!self->globals_.fatal.empty())
        return Fail(self->globals_.fatal);
    const Globals& g = self->globals_;
    if (!g.compositor || !g.shm)
        return Fail("the Wayland compositor offers no shared-memory surfaces");
    if (backdrop && !g.layerShell)
        return Fail("the Wayland compositor offers no layer-shell: the scene cannot be a backdrop");
    if (!g.layerShell && !g.wmBase)
        return Fail("the Wayland compositor offers neither layer-shell nor xdg-shell surfaces");
    return self;
}

WaylandSaver::~WaylandSaver()
{
    lead_ = nullptr;
    outputs_.clear();
    seats_.clear();
    if (globals_.viewporter)
        wp_viewporter_destroy(globals_.viewporter);
    if (globals_.layerShell) {
        if (zwlr_layer_shell_v1_get_version(globals_.layerShell) >= 3)
            zwlr_layer_shell_v1_destroy(globals_.layerShell);
        else
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(globals_.layerShell));
    }
    if (globals_.wmBase)
        xdg_wm_base_destroy(globals_.wmBase);
    if (globals_.shm)
        wl_shm_destroy(globals_.shm);
    if (globals_.compositor)
        wl_compositor_destroy(globals_.compositor);
    if (registry_)
        wl_registry_destroy(registry_);
    if (globals_.display) {
        wl_display_flush(globals_.display); // our surfaces go at once, not when the socket closes
        wl_display_disconnect(globals_.display);
    }
}

void WaylandSaver::OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                            const char* interface, std::uint32_t version)
{
    auto* self = static_cast<WaylandSaver*>(data);
    Globals& g = self->globals_;
    const std::string_view which = interface;
    if (which == wl_compositor_interface.name) {
        g.compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
        g.compositorVersion = std::min(version, 4u);
    } else if (which == wl_shm_interface.name) {
        g.shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        g.layerShell =
            Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, 4);
    } else if (which == xdg_wm_base_interface.name) {
        g.wmBase = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(g.wmBase, &kWmBaseListener, nullptr);
    } else if (which == wp_viewporter_interface.name) {
        g.viewporter = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
    } else if (which == wl_output_interface.name) {
        auto* output = Bind<wl_output>(registry, name, wl_output_interface, version, 3);
        self->outputs_.push_back(std::make_unique<OutputSurface>(g, name, output));
    } else if (which == wl_seat_interface.name && !g.backdrop) {
        auto* seat = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
        self->seats_.push_back(std::make_unique<SeatInput>(seat, name, self->inputEnded_));
    }
}

void WaylandSaver::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto* self = static_cast<WaylandSaver*>(data);
    // An output's scene may be the one the driver steps: it goes between two steps (Tidy).
    for (const auto& output : self->outputs_) {
        if (output->GlobalName() == name) {
            self->removedOutputs_.push_back(name);
            self->tidyNeeded_ = true;
        }
    }
    std::erase_if(self->seats_, [name](const auto& seat) { return seat->GlobalName() == name; });
}

bool WaylandSaver::Lost()
{
    if (!ended_) {
        const int error = wl_display_get_error(globals_.display);
        ReportError(std::string("the Wayland compositor went away (") + std::strerror(error) + ")");
        exitCode_ = 1;
    }
    ended_ = true;
    return false;
}

void WaylandSaver::Tidy()
{
    tidyNeeded_ = false;
    std::erase_if(outputs_, [this](const std::unique_ptr<OutputSurface>& output) {
        const bool removed =
            std::ranges::find(removedOutputs_, output->GlobalName()) != removedOutputs_.end();
        if (!removed && !output->Failed().empty())
            ReportError("cannot draw on an output (" + output->Failed() + "); it is left as it is");
        const bool drop = removed || output->Closed() || !output->Failed().empty();
        if (drop && lead_ == output.get())
            lead_ = nullptr;
        return drop;
    });
    removedOutputs_.clear();
}

OutputSurface* WaylandSaver::Lead()
{
    for (const auto& output : outputs_) {
        if (output->Showing() && !output->Closed())
            return output.get();
    }
    return nullptr;
}

int WaylandSaver::Run()
{
    while (!ended_) {
        Tidy();
        lead_ = Lead();
        if (!lead_) {
            // No output shows a scene (none yet, or all gone): wait for one.
            if (!RestAndLook(kFramePause))
                break;
            continue;
        }
        for (const auto& output : outputs_)
            output->SetSoundful(output.get() == lead_);
        FrameDriver driver(lead_->Scene(), *this, *this);
        while (driver.Step()) {
            // A new lead (its output went) needs a new driver; a new output joins by itself.
            if (tidyNeeded_)
                break;
        }
        if (driver.Ended()) {
            if (!ended_)
                exitCode_ = 1; // a frame failed: the driver has said why
            break;
        }
    }
    return exitCode_;
}

bool WaylandSaver::Fatal()
{
    if (globals_.fatal.empty())
        return false;
    if (!ended_)
        ReportError(globals_.fatal);
    exitCode_ = 1;
    ended_ = true;
    return true;
}

bool WaylandSaver::AwaitPresented()
{
    // Frames are composed in each output's own picture, never in memory the compositor reads:
    // there is nothing to wait for, only news to take.
    if (wl_display_dispatch_pending(globals_.display) < 0)
        return Lost();
    return !Fatal() && !ended_;
}

void WaylandSaver::Present()
{
    for (const auto& output : outputs_) {
        if (output.get() != lead_ && output->Showing() && !output->Closed())
            output->Scene().DrawFrame();
        output->Present();
        if (!output->Failed().empty())
            tidyNeeded_ = true;
    }
    wl_display_flush(globals_.display);
}

bool WaylandSaver::RestAndLook(std::chrono::milliseconds pause)
{
    using Clock = std::chrono::steady_clock;
    wl_display* display = globals_.display;
    const Clock::time_point until = Clock::now() + pause;
    if (restHook_)
        restHook_();
    for (;;) {
        if (wl_display_dispatch_pending(display) < 0)
            return Lost();
        if (inputEnded_ && !(handedOver_ && handedOver_()))
            ended_ = true;
        if (Fatal() || ended_)
            return false;
        if (wl_display_flush(display) < 0 && errno != EAGAIN)
            return Lost();
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (wl_display_prepare_read(display) != 0)
            continue; // events came in meanwhile: dispatch them first
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {stopFd_, POLLIN, 0}};
        const int ready = poll(fds, stopFd_ >= 0 ? 2 : 1, int(std::max<long>(left.count(), 0)));
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            if (wl_display_read_events(display) < 0)
                return Lost();
        } else {
            wl_display_cancel_read(display);
        }
        if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP)) && !(fds[0].revents & POLLIN))
            return Lost();
        if (ready > 0 && stopFd_ >= 0 && (fds[1].revents & POLLIN)) {
            ended_ = true; // SIGTERM, SIGINT or SIGHUP: an ordinary end
            return false;
        }
        if (ready == 0 || left.count() <= 0)
            break;
    }
    if (wl_display_dispatch_pending(display) < 0)
        return Lost();
    if (inputEnded_ && !(handedOver_ && handedOver_()))
        ended_ = true;
    if (Fatal())
        return false;

    // A surface the compositor closed ends the run, unless its output went: then the output's
    // removal (which may come in the same breath) only takes that scene away.
    const bool closed = std::ranges::any_of(outputs_, [](const auto& o) { return o->Closed(); });
    if (closed) {
        if (wl_display_roundtrip(display) < 0)
            return Lost();
        for (const auto& output : outputs_) {
            if (output->Closed() &&
                std::ranges::find(removedOutputs_, output->GlobalName()) == removedOutputs_.end())
                ended_ = true;
        }
        tidyNeeded_ = true;
    }
    return !ended_;
}

}
