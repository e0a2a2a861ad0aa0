// SPDX-License-Identifier: MIT
#pragma once

// Where the scene's frames go when the program draws into an X window of any size (a host's
// full-screen window or preview pane, a window of its own): the scene is composed at the
// window's own size, straight in the window painter's canvas when it can be (memory the X server
// reads), and only the areas that changed are put into the window. The ticker strip is painted
// into the canvas below the scene. Nothing is scaled per frame and nothing is allocated.
//
// Use: prepare (or resize) the scene for the window's size, then Attach; before the scene is
// resized or freed, Detach.

#include "core/scene/SceneOutput.h"
#include "qt/drawing/TickerPainter.h"
#include "qt/sound/SoundPlayer.h"
#include "x11/window/WindowPainter.h"

#include <QImage>

namespace fish {

class FishScene;
class FpsOverlay;

class ModuleSceneOutput final : public SceneOutput {
public:
    // sound may be null: the scene is silent.
    ModuleSceneOutput(x11::WindowPainter& painter, const TickerPainter& ticker,
                      SoundPlayer* sound = nullptr);
    ~ModuleSceneOutput() override;
    ModuleSceneOutput(const ModuleSceneOutput&) = delete;
    ModuleSceneOutput& operator=(const ModuleSceneOutput&) = delete;

    // Shows `scene` (prepared for the window's size) from now on: the canvas takes the window's
    // size and, when its rows are as long as the scene's, the scene is composed in it.
    void Attach(FishScene& scene);
    // Lets go of the canvas: the scene composes in memory of its own again.
    void Detach();

    // Puts the whole last frame into the window again (it was uncovered, say).
    void PutAll();

    // Shows the --fps box over the scene from the next Attach on; null for none.
    void ShowFps(FpsOverlay* fps) { fps_ = fps; }

    // Whether the scene is composed straight in the canvas.
    bool ComposesInCanvas() const { return inCanvas_; }

    void PlaySound(std::string_view name) override;
    void ShowScene(const Bitmap& scene, std::span<const Rect> changed) override;
    void ShowTicker(std::int32_t tickerX) override;

private:
    // Puts areas of a scene in memory of its own into the window.
    void PutScene(const Bitmap& scene, std::span<const Rect> changed);
    // Puts the --fps box (scene in memory of its own) where the frame drew over it, or whole
    // when its figures changed.
    void PutFps(std::span<const Rect> changed);

    x11::WindowPainter& painter_;
    const TickerPainter& ticker_;
    SoundPlayer* sound_;
    FishScene* scene_ = nullptr;
    x11::Canvas canvas_;
    bool inCanvas_ = false;
    std::int32_t width_ = 0; // the window's
    std::int32_t height_ = 0;
    std::int32_t sceneRows_ = 0; // rows of the scene; the strip lies below
    QImage strip_;               // the ticker strip: rows of the canvas, or memory of its own
    bool stripShown_ = false;    // the strip has been painted at least once
    FpsOverlay* fps_ = nullptr;
    bool fpsWhole_ = false; // the whole box goes out with the next frame
};

}
