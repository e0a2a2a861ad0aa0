// SPDX-License-Identifier: MIT
#include "wayland/OutputSurface.h"

#include "core/scene/FishScene.h"
#include "wayland/Globals.h"

#include "viewporter-client-protocol.h"
#include "wayland/LayerShellProtocol.h"
#include "xdg-shell-client-protocol.h"
#include <wayland-client.h>

#include <climits>
#include <optional>
#include <string>
#include <utility>

namespace fish::wayland {

namespace {

const wl_output_listener kOutputListener = {
    .geometry = &OutputSurface::OnGeometry,
    .mode = &OutputSurface::OnMode,
    .done = &OutputSurface::OnDone,
    .scale = &OutputSurface::OnScale,
    .name = nullptr, // version 4; the output is bound at version 3
    .description = nullptr,
};

const zwlr_layer_surface_v1_listener kLayerListener = {
    .configure = &OutputSurface::OnLayerConfigure,
    .closed = &OutputSurface::OnLayerClosed,
};

const xdg_surface_listener kXdgSurfaceListener = {
    .configure = &OutputSurface::OnXdgConfigure,
};

const xdg_toplevel_listener kToplevelListener = {
    .configure = &OutputSurface::OnToplevelConfigure,
    .close = &OutputSurface::OnToplevelClose,
    .configure_bounds = nullptr, // version 4; the shell is bound at version 2
    .wm_capabilities = nullptr,
};

const wl_callback_listener kFrameListener = {
    .done = &OutputSurface::OnFrameDone,
};

}

OutputSurface::OutputSurface(Globals& globals, std::uint32_t name, wl_output* output,
                             std::unique_ptr<TickerStrip> strip, AwaitFrame awaitFrame)
    : globals_(globals)
    , name_(name)
    , output_(output)
    , awaitFrame_(std::move(awaitFrame))
    , strip_(std::move(strip))
    , composer_(*strip_)
{
    wl_output_add_listener(output_, &kOutputListener, this);
}

OutputSurface::~OutputSurface()
{
    // The run has let go of the scene by now (it left, or the run ended): it is not touched.
    buffers_.clear();
    if (frame_)
        wl_callback_destroy(frame_);
    if (viewport_)
        wp_viewport_destroy(viewport_);
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    if (toplevel_)
        xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_)
        xdg_surface_destroy(xdgSurface_);
    if (surface_)
        wl_surface_destroy(surface_);
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output_);
    else
        wl_output_destroy(output_);
}

void OutputSurface::OnGeometry(void* data, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, std::int32_t, const char*, const char*,
                               std::int32_t transform)
{
    static_cast<OutputSurface*>(data)->facts_.transform = transform;
}

void OutputSurface::OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                           std::int32_t height, std::int32_t)
{
    auto* self = static_cast<OutputSurface*>(data);
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        self->facts_.modeWidth = width;
        self->facts_.modeHeight = height;
    }
}

void OutputSurface::OnScale(void* data, wl_output*, std::int32_t factor)
{
    static_cast<OutputSurface*>(data)->facts_.scale = factor;
}

void OutputSurface::OnDone(void* data, wl_output*)
{
    auto* self = static_cast<OutputSurface*>(data);
    if (!self->outputDone_) {
        self->outputDone_ = true;
        self->MakeSurface();
    } else if (self->configured_) {
        self->fitDue_ = true; // another scale or mode: the same surface at another density
    }
}

void OutputSurface::MakeSurface()
{
    surface_ = wl_compositor_create_surface(globals_.compositor);
    // Nothing under the scene needs drawing.
    wl_region* opaque = wl_compositor_create_region(globals_.compositor);
    wl_region_add(opaque, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(surface_, opaque);
    wl_region_destroy(opaque);

    if (globals_.backdrop) {
        // Input passes through to whatever lies above.
        wl_region* none = wl_compositor_create_region(globals_.compositor);
        wl_surface_set_input_region(surface_, none);
        wl_region_destroy(none);
    }

    if (globals_.layerShell) {
        layer_ = zwlr_layer_shell_v1_get_layer_surface(
            globals_.layerShell, surface_, output_,
            globals_.backdrop ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND
                              : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
            globals_.backdrop ? "wallpaper" : "fishsaver");
        zwlr_layer_surface_v1_set_anchor(
            layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_size(layer_, 0, 0);
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1); // over panels too
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_, globals_.backdrop ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE
                                      : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
        zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
    } else {
        xdgSurface_ = xdg_wm_base_get_xdg_surface(globals_.wmBase, surface_);
        xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
        xdg_toplevel_set_title(toplevel_, "fishsaver");
        xdg_toplevel_set_app_id(toplevel_, "fishsaver");
        xdg_toplevel_set_fullscreen(toplevel_, output_);
    }
    wl_surface_commit(surface_); // no buffer yet: the compositor answers with a configure
}

void OutputSurface::OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                                     std::uint32_t width, std::uint32_t height)
{
    auto* self = static_cast<OutputSurface*>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    self->configuredWidth_ = std::int32_t(width);
    self->configuredHeight_ = std::int32_t(height);
    self->configured_ = true;
    self->fitDue_ = true;
}

void OutputSurface::OnLayerClosed(void* data, zwlr_layer_surface_v1*)
{
    static_cast<OutputSurface*>(data)->closed_ = true;
}

void OutputSurface::OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width,
                                        std::int32_t height, wl_array*)
{
    auto* self = static_cast<OutputSurface*>(data);
    self->configuredWidth_ = width;
    self->configuredHeight_ = height;
}

void OutputSurface::OnToplevelClose(void* data, xdg_toplevel*)
{
    static_cast<OutputSurface*>(data)->closed_ = true;
}

void OutputSurface::OnXdgConfigure(void* data, xdg_surface* surface, std::uint32_t serial)
{
    auto* self = static_cast<OutputSurface*>(data);
    xdg_surface_ack_configure(surface, serial);
    self->configured_ = true;
    self->fitDue_ = true;
}

std::optional<SurfacePixels> OutputSurface::Pixels()
{
    if (!configured_)
        return std::nullopt;
    facts_.logicalWidth = configuredWidth_;
    facts_.logicalHeight = configuredHeight_;
    if (facts_.logicalWidth <= 0 || facts_.logicalHeight <= 0) {
        // The compositor leaves the size to us: the output's, in logical units.
        const std::int32_t scale = facts_.scale > 0 ? facts_.scale : 1;
        const bool turned = facts_.transform % 2 == 1;
        facts_.logicalWidth = (turned ? facts_.modeHeight : facts_.modeWidth) / scale;
        facts_.logicalHeight = (turned ? facts_.modeWidth : facts_.modeHeight) / scale;
    }
    if (facts_.logicalWidth <= 0 || facts_.logicalHeight <= 0)
        return std::nullopt; // nothing known yet; a later configure says
    facts_.viewporter = globals_.viewporter != nullptr;
    return ChooseSurfacePixels(facts_);
}

bool OutputSurface::NeedsFit() const
{
    return fitDue_ && !closed_;
}

bool OutputSurface::Fit()
{
    fitDue_ = false;
    const std::optional<SurfacePixels> pixels = Pixels();
    if (!pixels)
        return false;
    wl_surface_set_buffer_scale(surface_, pixels->bufferScale);
    if (pixels->viewport && !viewport_)
        viewport_ = wp_viewporter_get_viewport(globals_.viewporter, surface_);
    if (viewport_) {
        if (pixels->viewport)
            wp_viewport_set_destination(viewport_, facts_.logicalWidth, facts_.logicalHeight);
        else
            wp_viewport_set_destination(viewport_, -1, -1);
    }

    const bool sameSize =
        fitted_ && pixels->width == pixels_.width && pixels->height == pixels_.height;
    pixels_ = *pixels;
    fitted_ = true;
    if (sameSize && Attached()) {
        composer_.ChangedWhole(); // the surface's state changed: send the whole frame again
        return false;
    }
    // The buffers are made anew at the new size; the run fits the scene to it.
    buffers_.clear();
    composer_.Reset(pixels_.width, pixels_.height);
    return true;
}

SceneGeometry OutputSurface::Geometry() const
{
    return FitScene(pixels_.width, pixels_.height);
}

std::int32_t OutputSurface::SetTicker(const SceneGeometry& geometry, const std::string& message)
{
    return strip_->Set(geometry, message);
}

bool OutputSurface::FrameWanted()
{
    // A frame the compositor has not answered for so long is one it does not show.
    return !frame_ || std::chrono::steady_clock::now() < FrameWaitEnd();
}

bool OutputSurface::AwaitPresented()
{
    // The next frame is composed at the refresh that answers the last one; no buffer the
    // compositor holds is ever written, so there is nothing else to wait for.
    if (frame_ && FrameWanted())
        awaitFrame_(*this);
    return true;
}

void OutputSurface::Present()
{
    // A frame only when the compositor asked for one: no frame callback is pending (the last
    // one came, or no frame went yet).
    if (!Attached() || !configured_ || closed_ || !failed_.empty() || frame_ ||
        !composer_.HasNews())
        return;
    BufferPool& pool = composer_.Pool();
    const std::optional<std::size_t> slot = pool.Acquire();
    if (!slot)
        return; // every buffer is still the compositor's: the frame waits for a release
    if (*slot == buffers_.size()) {
        Result<std::unique_ptr<ShmBuffer>> made =
            ShmBuffer::Make(globals_.shm, pixels_.width, pixels_.height, pool, *slot);
        if (!made) {
            pool.Unmade();
            failed_ = made.Error();
            return;
        }
        buffers_.push_back(std::move(*made));
    }
    ShmBuffer& buffer = *buffers_[*slot];
    composer_.Compose(*slot, buffer.Pixels());

    wl_surface_attach(surface_, buffer.Buffer(), 0, 0);
    if (globals_.compositorVersion < WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION ||
        composer_.DamageWhole()) {
        wl_surface_damage(surface_, 0, 0, INT32_MAX, INT32_MAX);
    } else {
        for (const Rect& area : composer_.Damage())
            wl_surface_damage_buffer(surface_, area.X, area.Y, area.W, area.H);
    }
    // The compositor says when it wants the next frame; until then none is composed.
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &kFrameListener, this);
    wl_surface_commit(surface_);
    sentAt_ = std::chrono::steady_clock::now();
    pool.Sent(*slot);
}

void OutputSurface::OnFrameDone(void* data, wl_callback* callback, std::uint32_t)
{
    auto* self = static_cast<OutputSurface*>(data);
    wl_callback_destroy(callback);
    self->frame_ = nullptr;
    // The callback's own time counts from an unknown start: its arrival stands for the refresh.
    self->shown_ = std::chrono::steady_clock::now();
    self->frameNews_ = true;
}

}
