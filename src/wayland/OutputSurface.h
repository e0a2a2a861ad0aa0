// SPDX-License-Identifier: MIT
#pragma once

// One output of the Wayland session, its surface, and its view in the saver's run.
//
// The surface is an overlay-layer surface anchored to the output's four edges (the keyboard
// exclusively ours) where the compositor offers layer-shell, else a full-screen toplevel on that
// output. The compositor's events only note what happened (a listener must not make scenes: an
// exception may not cross the C library's frames); the saver looks at the notes between frames
// (WaylandSaver.h) and fits the surface: once the compositor has said how large it is, its pixels
// are known (see SurfacePixels.h), and the view joins the run, which gives it a scene fitted to
// them; a later change of size fits the scene anew. The scene is composed in a picture of the
// surface's size; each frame's changed areas go into a released shared-memory buffer and are
// committed as the surface's damage, at most one commit per frame callback. Frames the
// compositor does not ask for yet are kept in the picture: the scene moves on either way.

#include "core/picture/Bitmap.h"
#include "core/saver/SaverPlatform.h"
#include "core/scene/SceneGeometry.h"
#include "core/scene/SceneOutput.h"
#include "wayland/BufferPool.h"
#include "wayland/ShmBuffer.h"
#include "wayland/SurfacePixels.h"
#include "wayland/TickerStrip.h"

#include <cstdint>
#include <memory>
#include <optional>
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

class OutputSurface final : public MonitorView, private SceneOutput {
public:
    // Takes the bound output, whose events it listens to from now on, and its message strip.
    OutputSurface(Globals& globals, std::uint32_t name, wl_output* output,
                  std::unique_ptr<TickerStrip> strip);
    ~OutputSurface() override;
    OutputSurface(const OutputSurface&) = delete;
    OutputSurface& operator=(const OutputSurface&) = delete;

    std::uint32_t GlobalName() const { return name_; }

    // The compositor took the surface away (closed it).
    bool Closed() const { return closed_; }
    // Why the surface cannot be drawn (no memory for a buffer); empty while it can.
    const std::string& Failed() const { return failed_; }

    // Whether the surface's pixels are known or changed since the last Fit: the scene must follow.
    bool NeedsFit() const;
    // Takes the surface's pixels as they now are; gives whether their size changed (or the view
    // has no scene yet), so the scene must be fitted to Geometry(). Same-size changes (another
    // scale shown through the viewport) only send the whole picture again.
    bool Fit();
    // The scene's geometry for the surface's pixels.
    SceneGeometry Geometry() const;

    // The run's scene for this output, prepared for Geometry(): composed in this output's picture
    // from now on. Again after the scene was fitted to a new size. A view that leaves the run is
    // destroyed with its scene.
    void Attach(FishScene& scene);
    // The scene left the run (it is gone).
    bool Attached() const { return scene_ != nullptr; }
    FishScene& AttachedScene() const { return *scene_; }

    // MonitorView. Frames go out at the compositor's pace: Present sends the frame composed since
    // the last one when the compositor is ready for it and a buffer is free; otherwise it waits in
    // the picture for the next chance (the saver tries again whenever the compositor's news come).
    std::int32_t SetTicker(const SceneGeometry& geometry, const std::string& message) override;
    bool Show(FishScene&) override { return true; } // never asked: the view joins by itself
    SceneOutput& Output() override { return *this; }
    bool AwaitPresented() override { return true; } // nothing the compositor reads is written
    void Present() override;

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
    // The pixels for the surface as the compositor now describes it; none while nothing is known.
    std::optional<SurfacePixels> Pixels();

    // SceneOutput: the scene's frames and ticker. (Its sound is the run's.)
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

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
    bool fitDue_ = false; // a configure or a change of the output since the last Fit
    bool fitted_ = false;
    std::int32_t configuredWidth_ = 0; // logical, from the last configure
    std::int32_t configuredHeight_ = 0;
    bool closed_ = false;
    std::string failed_;

    SurfacePixels pixels_;
    std::unique_ptr<TickerStrip> strip_;
    Bitmap picture_; // the whole surface in its own pixels: the scene's rows, the strip below
    std::int32_t sceneRows_ = 0;
    FishScene* scene_ = nullptr;
    BufferPool pool_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}
