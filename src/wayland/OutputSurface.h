// SPDX-License-Identifier: MIT
#pragma once

// One output of the Wayland session and the scene that covers it.
//
// The surface is an overlay-layer surface anchored to the output's four edges (the keyboard
// exclusively ours) where the compositor offers layer-shell, else a full-screen toplevel on that
// output. When the compositor says how large it is, the scene is fitted to the output's real
// pixels (see SurfacePixels.h) and composed in a picture of that size; each frame's changed areas
// go into a released shared-memory buffer and are committed as the surface's damage, at most one
// commit per frame callback. Frames the compositor does not ask for yet are kept in the picture:
// the scene moves on either way.

#include "core/picture/Bitmap.h"
#include "core/scene/SceneOutput.h"
#include "wayland/BufferPool.h"
#include "wayland/SceneMaker.h"
#include "wayland/ShmBuffer.h"
#include "wayland/SurfacePixels.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_array;
struct wl_callback;
struct wl_output;
struct wl_surface;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;

namespace fish::wayland {

struct Globals;

class OutputSurface final : public SceneOutput {
public:
    // Takes the bound output, whose events it listens to from now on.
    OutputSurface(Globals& globals, std::uint32_t name, wl_output* output);
    ~OutputSurface() override;
    OutputSurface(const OutputSurface&) = delete;
    OutputSurface& operator=(const OutputSurface&) = delete;

    std::uint32_t GlobalName() const { return name_; }
    wl_surface* Surface() const { return surface_; }

    // The scene runs: it is fitted and started, and draws into this output's picture.
    bool Showing() const { return scene_ != nullptr && failed_.empty(); }
    FishScene& Scene() { return scene_->Scene(); }

    // The compositor took the surface away (closed it), or it could not be drawn (Failed()).
    bool Closed() const { return closed_; }
    const std::string& Failed() const { return failed_; }

    // Sends the frame composed since the last one, when the compositor is ready for it and a
    // buffer is free; otherwise it waits in the picture for the next chance.
    void Present();

    // Whether this output's scene is the one whose sound is heard.
    void SetSoundful(bool on) { soundful_ = on; }

    void PlaySound(std::string_view name) override;
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

    // The listeners' callbacks.
    static void OnGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t, std::int32_t, const char*, const char*, std::int32_t);
    static void OnMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t);
    static void OnDone(void*, wl_output*);
    static void OnScale(void*, wl_output*, std::int32_t);
    static void OnLayerConfigure(void*, zwlr_layer_surface_v1*, std::uint32_t, std::uint32_t,
                                 std::uint32_t);
    static void OnLayerClosed(void*, zwlr_layer_surface_v1*);
    static void OnXdgConfigure(void*, xdg_surface*, std::uint32_t);
    static void OnToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*);
    static void OnToplevelClose(void*, xdg_toplevel*);
    static void OnFrameDone(void*, wl_callback*, std::uint32_t);

private:
    void MakeSurface();
    // The surface's size or the output's density changed: the scene follows.
    void Fit();

    Globals& globals_;
    std::uint32_t name_;
    wl_output* output_;
    OutputFacts facts_;
    bool outputDone_ = false;

    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    wl_callback* frame_ = nullptr;
    bool configured_ = false;
    std::int32_t configuredWidth_ = 0; // logical, from the last configure
    std::int32_t configuredHeight_ = 0;
    bool closed_ = false;
    std::string failed_;

    SurfacePixels pixels_;
    Bitmap picture_; // the whole surface in its own pixels: the scene's rows, the strip below
    std::int32_t sceneRows_ = 0;
    std::unique_ptr<OutputScene> scene_;
    bool soundful_ = false;
    BufferPool pool_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}
