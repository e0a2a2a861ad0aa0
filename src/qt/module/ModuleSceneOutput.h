// SPDX-License-Identifier: MIT
#pragma once

// Where the scene's frames go when the program draws into an X window of any size (a host's
// full-screen window or preview pane, a window of its own): the scene is composed at the
// window's own size, in areas (FishScene::ComposeInAreas): each changed area in pieces of a few
// dozen rows, straight in the window painter's pieces (memory the X server reads, when it can),
// so no picture of the window's size is held. The ticker strip below the scene is painted straight
// in the painter's memory too. Nothing is scaled per frame and nothing is allocated.
//
// Use: prepare (or resize) the scene for the window's size, then Attach; Detach before the scene
// goes.

#include "core/scene/SceneAreaSink.h"
#include "core/scene/SceneOutput.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/sound/SoundPlayer.h"
#include "x11/window/WindowPainter.h"

namespace fish {

class FishScene;
class FpsOverlay;

class ModuleSceneOutput final : public SceneOutput, public SceneAreaSink {
public:
    // sound may be null: the scene is silent.
    ModuleSceneOutput(x11::WindowPainter& painter, const TickerPainter& ticker,
                      SoundPlayer* sound = nullptr);
    ~ModuleSceneOutput() override;
    ModuleSceneOutput(const ModuleSceneOutput&) = delete;
    ModuleSceneOutput& operator=(const ModuleSceneOutput&) = delete;

    // Shows `scene` (prepared for the window's size) from now on, composed in areas; again
    // after a resize, for the new size.
    void Attach(FishScene& scene);
    // The scene composes whole frames again, in memory of its own.
    void Detach();

    // Puts the whole last frame into the window again (it was uncovered, say).
    void PutAll();

    // Shows the --fps box over the scene from the next Attach on; null for none.
    void ShowFps(FpsOverlay* fps) { fps_ = fps; }

    // Whether the scene is composed in areas for this window.
    bool ComposesInAreas() const;

    void PlaySound(std::string_view name) override;
    // For a scene not composed in areas: its changed areas are put from its own memory.
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

    Pixel* PieceMemory(const Rect& area) override;
    void PieceComposed(const Rect& area) override;
    void FrameComposed() override;

private:
    // Puts the --fps box, all of it or the parts of it inside `areas`.
    void PutFps(std::span<const Rect> areas);

    x11::WindowPainter& painter_;
    const TickerPainter& ticker_;
    SoundPlayer* sound_;
    FishScene* scene_ = nullptr;
    std::int32_t width_ = 0; // the window's
    std::int32_t height_ = 0;
    std::int32_t sceneRows_ = 0; // rows of the scene; the strip lies below
    x11::Canvas piece_;          // the piece being composed
    std::int32_t stripRows_ = 0; // rows of the ticker strip; none without a message
    std::int32_t tickerX_ = 0;   // where the strip last showed the message
    bool stripShown_ = false;    // the strip has been painted at least once
    FpsOverlay* fps_ = nullptr;
    bool fpsWhole_ = false; // the whole box goes out with the next frame
};

}
