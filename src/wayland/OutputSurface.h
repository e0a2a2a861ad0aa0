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
// them; a later change of size fits the scene anew.
//
// Frames go out at the compositor's pace, and only those are composed: a frame of the scene
// only moves it and notes what changed, and when the compositor has asked for a frame (the last
// one's frame callback came) and one of the shared-memory buffers is free, that buffer is brought
// up to date in place (BufferComposer.h) and committed with what changed as its damage. The frame
// callback is the output's refresh: the lead output's view waits for it before a frame
// (AwaitPresented) and says when it came (LastShown), so the run's frames are the scene as it
// stands at each refresh. An output whose frame callback has not come for kLongestFrameWait is
// one the compositor shows nothing of (hidden, or its panel off): it wants no frame, and while
// no output wants one nothing is composed and the scene stands still.

#include "core/saver/SaverPlatform.h"
#include "core/scene/SceneGeometry.h"
#include "wayland/BufferComposer.h"
#include "wayland/ShmBuffer.h"
#include "wayland/SurfacePixels.h"
#include "wayland/TickerStrip.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

class OutputSurface final : public MonitorView {
public:
    // How the saver waits for the compositor's answer to this output's last frame: it reads the
    // compositor's events until the frame callback comes or the run must end.
    using AwaitFrame = std::function<void(OutputSurface&)>;
    // The longest wait for a frame callback; beyond it the output shows nothing.
    static constexpr std::chrono::milliseconds kLongestFrameWait{250};

    // Takes the bound output, whose events it listens to from now on, and its message strip.
    OutputSurface(Globals& globals, std::uint32_t name, wl_output* output,
                  std::unique_ptr<TickerStrip> strip, AwaitFrame awaitFrame);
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

    // The run's scene for this output, prepared for Geometry(): composed into this output's
    // buffers from now on. Again after the scene was fitted to a new size. A view that leaves the
    // run is destroyed with its scene.
    void Attach(FishScene& scene) { composer_.Attach(scene); }
    bool Attached() const { return composer_.Attached(); }
    FishScene& AttachedScene() const { return composer_.Scene(); }

    // MonitorView. Present sends a frame when the compositor has asked for one and a buffer is
    // free, composed there and then; otherwise nothing (the saver tries again whenever the
    // compositor's news come, and the frame then shows the scene as it stands). AwaitPresented
    // waits for the frame callback of the frame before, unless the output shows nothing.
    std::int32_t SetTicker(const SceneGeometry& geometry, const std::string& message) override;
    bool Show(FishScene&) override { return true; } // never asked: the view joins by itself
    SceneOutput& Output() override { return composer_; }
    bool FrameWanted() override;
    bool AwaitPresented() override;
    void Present() override;
    std::optional<std::chrono::steady_clock::time_point> LastShown() override { return shown_; }

    // A frame sent whose callback has not come yet, and how long it may be waited for.
    bool FramePending() const { return frame_ != nullptr; }
    std::chrono::steady_clock::time_point FrameWaitEnd() const
    {
        return sentAt_ + kLongestFrameWait;
    }
    // Whether a frame callback came since the last ask.
    bool TakeFrameNews() { return std::exchange(frameNews_, false); }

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
    AwaitFrame awaitFrame_;
    std::chrono::steady_clock::time_point sentAt_{};             // the last frame's commit
    std::optional<std::chrono::steady_clock::time_point> shown_; // its callback's arrival
    bool frameNews_ = false;
    bool configured_ = false;
    bool fitDue_ = false; // a configure or a change of the output since the last Fit
    bool fitted_ = false;
    std::int32_t configuredWidth_ = 0; // logical, from the last configure
    std::int32_t configuredHeight_ = 0;
    bool closed_ = false;
    std::string failed_;

    SurfacePixels pixels_;
    std::unique_ptr<TickerStrip> strip_;
    BufferComposer composer_; // its pool tracks the buffers below: it goes after them
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}
