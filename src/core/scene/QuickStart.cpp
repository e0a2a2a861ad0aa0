// SPDX-License-Identifier: MIT
// The scene's quick start: a first picture from the design-size art, scaled nearest-neighbour,
// while the art and the background for the window's size wait to be prepared (FishScene.h).

#include "core/scene/FishScene.h"

#include "core/picture/Resample.h"

#include <utility>

namespace fish {

namespace {

// The image a sprite's counter shows, as the frames draw it (FishScene.cpp); -1 for none.
std::int32_t ShownImage(double frame)
{
    if (!(frame >= 0 && frame < 2147483647.0))
        return -1;
    return std::int32_t(frame);
}

}

void FishScene::StartQuickly(const Parametertype& parameters, const SceneGeometry& geometry,
                             std::optional<Bitmap> customPicture)
{
    SetQuickStart(true);
    PrepareScene(parameters, geometry, std::move(customPicture));
    StartScene();
}

void FishScene::FinishPreparing()
{
    if (!preparing_)
        return;
    preparing_ = false;
    PrepareArt();
    wholeSceneStale_ = true;
}

void FishScene::ComposeInMemory(Pixel* memory)
{
    if (areaSink_)
        return;
    if (sceneBmp_.Empty())
        sceneBmp_.AdoptMemory(memory, geometry_.WindowWidth, sceneRows_);
    else
        sceneBmp_.UseMemory(memory);
}

void FishScene::ShowSketch()
{
    if (areaSink_) {
        ShowSketchInAreas();
        wholeSceneStale_ = true;
        drawnBeforeCount_ = 0;
        return;
    }
    if (sceneBmp_.Empty())
        sceneBmp_.SetSize(geometry_.WindowWidth, sceneRows_);
    SketchRows(sceneBmp_, 0);
    // The next frame starts from the whole background again.
    wholeSceneStale_ = true;
    drawnBeforeCount_ = 0;
    if (output_) {
        const Rect whole = sceneBmp_.Bounds();
        output_->ShowScene(sceneBmp_, std::span<const Rect>(&whole, 1));
    }
}

void FishScene::SketchRows(Bitmap& band, std::int32_t top) const
{
    if (preparing_)
        DrawNearest(band, ChosenBackground(), {0, -top, geometry_.WindowWidth, sceneRows_});
    else
        band.Draw(bgPic_.Graphic, 0, -top);

    // Each shown sprite with the image it shows now, at its place.
    auto draw = [&](const ImageStrip& strip, const DrawnStrip* drawn, std::int32_t image,
                    std::int32_t x, std::int32_t y) {
        const std::int32_t left = geometry_.ToWindow(x);
        const std::int32_t up = geometry_.ToWindow(y) - top;
        if (!preparing_) {
            if (const Bitmap* picture = drawn ? drawn->Composed(image) : nullptr)
                band.DrawRuns(*picture, drawn->Runs(image), left, up);
        } else if (const Bitmap* picture = strip.Composed(image)) {
            DrawNearest(band, *picture,
                        {left, up, geometry_.LengthToWindow(strip.Width()),
                         geometry_.LengthToWindow(strip.Height())},
                        picture->At(0, picture->Height() - 1));
        }
    };
    for (std::size_t i = 0; i < kSpriteCount; ++i) {
        if ((i == std::size_t(SpriteId::Sub) && !showSubmarine_) ||
            (i == std::size_t(SpriteId::Diver) && !showDiver_))
            continue;
        draw(*strips_[i], preparing_ ? nullptr : &art_.Strip(i), ShownImage(sprites_[i].Frame),
             sprites_[i].X, sprites_[i].Y);
    }
    if (showBubbles_) {
        const ImageStrip bubble = ImageStrip::FromKeyedPicture(assets_.BubbleImage.Graphic);
        draw(bubble, preparing_ ? nullptr : &art_.Bubble(), 0, bubbleX_, bubbleY_);
    }
}

}
