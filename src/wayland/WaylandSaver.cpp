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
#include <exception>
#include <string>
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

WaylandSaver::WaylandSaver(RoadParts& parts, int stopFd)
    : parts_(parts)
    , stopFd_(stopFd)
{}

Result<std::unique_ptr<WaylandSaver>> WaylandSaver::Connect(RoadParts& parts, int stopFd,
                                                            bool backdrop)
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return Fail("cannot reach the Wayland compositor (is WAYLAND_DISPLAY right?)");
    std::unique_ptr<WaylandSaver> self(new WaylandSaver(parts, stopFd));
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
        self->outputs_.push_back(std::make_unique<OutputSurface>(
            g, name, output, self->parts_.MakeStrip(),
            [self](OutputSurface& view) { self->AwaitFrame(view); }));
    } else if (which == wl_seat_interface.name && !g.backdrop) {
        auto* seat = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);
        // Input before the run watches it (before its views show) is let go.
        self->seats_.push_back(
            std::make_unique<SeatInput>(seat, name, [self](const SaverInput& in) {
                if (self->rule_)
                    self->rule_->Take(in);
            }));
    }
}

void WaylandSaver::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto* self = static_cast<WaylandSaver*>(data);
    // An output's scene may be the one the driver steps: it leaves the run between two frames
    // (Settle).
    for (const auto& output : self->outputs_) {
        if (output->GlobalName() == name)
            self->removedOutputs_.push_back(name);
    }
    std::erase_if(self->seats_, [name](const auto& seat) { return seat->GlobalName() == name; });
}

SaverEnd WaylandSaver::Run(SaverRun& run)
{
    run_ = &run;
    const SaverEnd end = run.Run(*this);
    run_ = nullptr;
    rule_ = nullptr;
    return end;
}

void WaylandSaver::ShowMessage(const std::string& text)
{
    // Never asked: a Wayland session has no display modes, so there is no mode to be missing.
    ReportError(text);
}

void WaylandSaver::StartSound(const char* name)
{
    if (!globals_.backdrop)
        parts_.StartSound(name);
}

SaverNews WaylandSaver::Lost()
{
    if (!lost_) {
        const int error = wl_display_get_error(globals_.display);
        ReportError(std::string("the Wayland compositor went away (") + std::strerror(error) + ")");
    }
    lost_ = true;
    return SaverNews::Failed;
}

bool WaylandSaver::ClosedForGood()
{
    const auto closedHere = [this](const std::unique_ptr<OutputSurface>& output) {
        return output->Closed() &&
               std::ranges::find(removedOutputs_, output->GlobalName()) == removedOutputs_.end();
    };
    if (std::ranges::none_of(outputs_, closedHere))
        return false;
    if (wl_display_roundtrip(globals_.display) < 0)
        return false; // the loss shows at the next dispatch
    return std::ranges::any_of(outputs_, closedHere);
}

SaverNews WaylandSaver::Settle()
{
    if (ClosedForGood())
        return SaverNews::Ended;
    // Outputs that went, and those that cannot be drawn, leave the run.
    for (auto it = outputs_.begin(); it != outputs_.end();) {
        OutputSurface& output = **it;
        const bool removed =
            std::ranges::find(removedOutputs_, output.GlobalName()) != removedOutputs_.end();
        if (!removed && !output.Failed().empty())
            ReportError("cannot draw on an output (" + output.Failed() + "); it is left as it is");
        if (removed || output.Closed() || !output.Failed().empty()) {
            if (output.Attached())
                run_->Leave(output);
            it = outputs_.erase(it);
            continue;
        }
        ++it;
    }
    removedOutputs_.clear();

    // Outputs the compositor described anew: their scenes are made or fitted to them.
    for (const auto& output : outputs_) {
        if (!output->NeedsFit())
            continue;
        try {
            if (!output->Fit())
                continue;
            const SceneGeometry geometry = output->Geometry();
            if (!output->Attached()) {
                output->Attach(run_->Join(*output, geometry));
            } else {
                run_->Refit(*output, geometry);
                output->Attach(output->AttachedScene());
            }
        } catch (const std::exception& error) {
            const SceneGeometry geometry = output->Geometry();
            ReportError("cannot prepare the scene for a " + std::to_string(geometry.WindowWidth) +
                        "x" + std::to_string(geometry.WindowHeight) + " output: " + error.what());
            return SaverNews::Failed;
        }
    }

    PresentOthers();
    return SaverNews::None;
}

bool WaylandSaver::Leads(const OutputSurface& output) const
{
    return run_ && output.Attached() && &output.AttachedScene() == run_->LeadScene();
}

void WaylandSaver::PresentOthers()
{
    // A frame callback that came, or a buffer released, may let another output's frame go out
    // now: it shows the scene as the lead's last frame left it. The lead's frames go out with
    // the run's, at its refresh.
    for (const auto& output : outputs_) {
        if (!Leads(*output))
            output->Present();
    }
}

bool WaylandSaver::Look()
{
    // The hand-over is looked for before the events: input after it never ends the run.
    if (rule_ && handedOver_ && !rule_->Held() && handedOver_())
        rule_->Hold();
    return wl_display_dispatch_pending(globals_.display) >= 0;
}

int WaylandSaver::Await(std::chrono::steady_clock::time_point until)
{
    wl_display* display = globals_.display;
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        pending_ = Lost();
        return -1;
    }
    // Nothing else reads the socket and every event read is dispatched: the socket is watched
    // first and read only when it has news, so that a wait without any costs one poll.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    const int ready = poll(fds, stopFd_ >= 0 ? 2 : 1, int(std::max<long>(left.count(), 0)));
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        if (wl_display_prepare_read(display) != 0)
            return 1; // events came in meanwhile: dispatch them first
        if (wl_display_read_events(display) < 0) {
            pending_ = Lost();
            return -1;
        }
    }
    if (ready > 0 && (fds[0].revents & (POLLERR | POLLHUP)) && !(fds[0].revents & POLLIN)) {
        pending_ = Lost();
        return -1;
    }
    if (ready > 0 && stopFd_ >= 0 && (fds[1].revents & POLLIN)) {
        pending_ = SaverNews::Ended; // SIGTERM, SIGINT or SIGHUP: an ordinary end
        return -1;
    }
    return ready;
}

void WaylandSaver::AwaitFrame(OutputSurface& view)
{
    // Only the compositor's events are taken here, and other outputs' frames sent: the outputs'
    // comings and goings wait for the rest, since a view may not go while the run waits on it.
    const auto until = view.FrameWaitEnd();
    while (pending_ == SaverNews::None) {
        if (!Look()) {
            pending_ = Lost();
            break;
        }
        const bool gone = view.Closed() || std::ranges::find(removedOutputs_, view.GlobalName()) !=
                                               removedOutputs_.end();
        if (!view.FramePending() || gone || (rule_ && rule_->Ended()))
            break;
        PresentOthers();
        if (std::chrono::steady_clock::now() >= until || Await(until) < 0)
            break;
    }
    view.TakeFrameNews(); // answered here: no rest need end for it
}

SaverNews WaylandSaver::Rest(std::chrono::milliseconds pause)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    const Clock::time_point until = now + pause;
    if (restHook_ && now >= restHookDue_) {
        restHookDue_ = now + kRestHookPause;
        restHook_();
    }
    for (;;) {
        if (pending_ != SaverNews::None)
            return pending_; // the end came while the run waited for a frame
        if (!Look())
            return Lost();
        if (const SaverNews news = Settle(); news != SaverNews::None)
            return news;
        if (rule_ && rule_->Ended())
            return SaverNews::None; // the run ends at once
        // A frame callback ends the rest: a frame is due at that refresh, and an output that
        // shows again is drawn at once.
        bool answered = false;
        for (const auto& output : outputs_)
            answered = output->TakeFrameNews() || answered;
        if (answered)
            return SaverNews::None;
        const int ready = Await(until);
        if (ready < 0)
            return pending_;
        if (ready == 0 || Clock::now() >= until)
            break;
    }
    if (!Look())
        return Lost();
    const SaverNews news = Settle();
    if (news == SaverNews::None && wl_display_flush(globals_.display) < 0 && errno != EAGAIN)
        return Lost();
    return news;
}

}
