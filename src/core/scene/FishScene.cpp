// SPDX-License-Identifier: MIT
#include "core/scene/FishScene.h"

#include "core/parallel/ParallelFor.h"
#include "core/scene/BackgroundChoice.h"

#include <algorithm>

namespace fish {

namespace {

// The image a counter shows: the counter truncated toward zero, or -1 (no image) for a counter
// that no strip could have.
std::int32_t ImageIndex(double frame)
{
    if (!(frame >= 0 && frame < 2147483647.0))
        return -1;
    return std::int32_t(frame);
}

// Where a fish starts: x from the scene's left edge, or from its right edge (the screen width);
// y; and its motion code. Lanes are 65 pixels apart. Leftward fish wait one frame width beyond
// the right edge; Fish3 starts with its 34 rightmost columns showing and Fish7 wholly on screen,
// in Fish6's lane.
struct FishStart {
    bool fromRightEdge;
    std::int32_t x;
    std::int32_t y;
    std::int32_t kind;
};

constexpr std::array<FishStart, kFishCount> kFishStarts{{
    {false, -177, 0, Motion::Right},     // Fish1
    {true, 79, 65, Motion::Left},        // Fish2
    {false, -66, 130, Motion::Right},    // Fish3
    {true, 201, 195, Motion::Left},      // Fish4
    {false, -100, 260, Motion::Right},   // Fish5
    {true, 145, 325, Motion::Left},      // Fish6
    {false, 64, 325, Motion::Right},     // Fish7
    {true, 85, 390, Motion::Left},       // Fish8
    {false, -74, 455, Motion::UpRight},  // Fish9
    {false, 100, -39, Motion::Down},     // Fish10
    {true, -100, -40, Motion::DownLeft}, // Fish11
}};

}

FishScene::FishScene()
    : FishScene(EmbeddedSprites())
{
    embeddedDoubleSize_ = true;
    embeddedBackgrounds_ = true;
}

FishScene::FishScene(const AssetCatalog& assets, const AssetCatalog* doubleSize)
    : assets_(assets)
    , doubleSize_(doubleSize)
    , strips_(SceneStrips(assets))
{}

void FishScene::PrepareScene(const Parametertype& parameters, std::int32_t screenWidth,
                             std::int32_t screenHeight, std::optional<Bitmap> customPicture,
                             std::int32_t messageWidth)
{
    PrepareScene(parameters, SceneGeometry::Unscaled(screenWidth, screenHeight),
                 std::move(customPicture), messageWidth);
}

void FishScene::PrepareScene(const Parametertype& parameters, const SceneGeometry& geometry,
                             std::optional<Bitmap> customPicture, std::int32_t messageWidth)
{
    message_ = parameters.Message;
    speedStep_ = parameters.Speed;
    showSubmarine_ = parameters.ShowSubmarine;
    showDiver_ = parameters.ShowDiver;
    showBubbles_ = parameters.ShowBubbles;
    enableSound_ = parameters.EnableSound;

    bgIndex_ = ChooseBackground(parameters.Background, random_);
    backgroundShown_ = bgIndex_;
    customPicture_.reset();
    if (!parameters.CustomPicture.empty()) {
        if (customPicture && !customPicture->Empty())
            customPicture_ = std::move(customPicture);
        else
            backgroundShown_ = 1;
    }
    builtInBackground_.reset();
    if (embeddedBackgrounds_ && !customPicture_)
        builtInBackground_ = DecodeBackground(backgroundShown_).Graphic;
    Resize(geometry, messageWidth);
}

void FishScene::Resize(const SceneGeometry& geometry, std::int32_t messageWidth)
{
    geometry_ = geometry;
    screenWidth_ = geometry.Width;
    screenHeight_ = geometry.Height;
    messageWidth_ = messageWidth;
    sceneHeight_ = message_.empty() ? screenHeight_ : screenHeight_ - kTickerStripHeight;
    // The scene takes the window's whole width, and its height less the ticker strip.
    const std::int32_t strip = message_.empty() ? 0 : geometry_.LengthToWindow(kTickerStripHeight);
    sceneRows_ = std::max(geometry_.WindowHeight - strip, 0);
    sceneBmp_ = Bitmap(); // it may live in memory that goes with the old size: let go of it first
    spriteBmp_ = nullptr;
    spriteRuns_ = {};
    wholeSceneStale_ = true;
    sceneBmpDue_ = false;
    placedShown_ = false; // the pictures placed belong to the old size
    placedCount_ = 0;
    preparing_ = quickStart_;
    if (preparing_) {
        // The old size's pictures go now, not when the new ones are made.
        art_ = SceneArt();
        bgPic_.Graphic = Bitmap();
        return;
    }
    PrepareArt();
}

void FishScene::PrepareArt()
{
    // The program's own double-size art is decoded for this size only, with the one background
    // shown, and let go of once the art is made: it is larger than the art of most sizes.
    const bool larger = !geometry_.Unit() && geometry_.ScaleNum > geometry_.ScaleDen;
    std::optional<AssetCatalog> decoded;
    const AssetCatalog* doubleSize = doubleSize_;
    if (larger && !doubleSize && embeddedDoubleSize_) {
        decoded = DecodeDoubleSizeArt(customPicture_ ? 0 : backgroundShown_);
        doubleSize = &*decoded;
    }
    // The background and the sprites side by side (the sprites themselves on every core).
    ParallelFor(2, [&](std::size_t job) {
        if (job == 0)
            ScaleBackground(doubleSize);
        else
            art_.Prepare(assets_, doubleSize, geometry_);
    });
}

const Bitmap& FishScene::ChosenBackground() const
{
    if (customPicture_)
        return *customPicture_;
    return builtInBackground_ ? *builtInBackground_ : assets_.Background(backgroundShown_).Graphic;
}

void FishScene::ScaleBackground(const AssetCatalog* doubleSize)
{
    const std::int32_t width = geometry_.WindowWidth;
    const std::int32_t height = sceneRows_;
    const Bitmap& chosen = ChosenBackground();

    // Stretched to the scene, its proportions not kept, as the saver has always done: at scale 1
    // as it always was; larger from the double-size backdrop (the user's picture as it is),
    // filtered; smaller area-averaged.
    if (geometry_.Unit() && areaSink_) {
        bgPic_.Graphic.SetSize(width, height);
        bgPic_.Graphic.StretchDraw(chosen, bgPic_.Graphic.Bounds());
    } else if (geometry_.Unit()) {
        sceneBmp_.SetSize(width, height);
        sceneBmp_.StretchDraw(chosen, sceneBmp_.Bounds());
        bgPic_.Graphic = sceneBmp_;
    } else if (geometry_.ScaleNum > geometry_.ScaleDen) {
        const Bitmap* source = &chosen;
        if (!customPicture_ && doubleSize) {
            const Bitmap& large = doubleSize->Background(backgroundShown_).Graphic;
            if (large.Width() == 2 * chosen.Width() && large.Height() == 2 * chosen.Height())
                source = &large;
        }
        bgPic_.Graphic = ResampleOpaque(*source, width, height, ResampleFilter::Lanczos3);
    } else {
        bgPic_.Graphic = ResampleOpaque(chosen, width, height, ResampleFilter::AreaAverage);
    }
    bgPic_.Transparent = false;
    // The scene buffer keeps memory it was given (a display's) and is drawn whole next frame.
    if (!geometry_.Unit() && !areaSink_) {
        if (sceneBmp_.Empty())
            sceneBmp_.SetSize(bgPic_.Graphic.Width(), bgPic_.Graphic.Height());
        sceneBmp_.Draw(bgPic_.Graphic, 0, 0);
    }
}

void FishScene::StartScene()
{
    InitSprites();
    PlaceTicker(screenWidth_);
}

void FishScene::InitSprites()
{
    for (std::size_t i = 0; i < kFishCount; ++i) {
        const FishStart& start = kFishStarts[i];
        sprites_[i].X = start.fromRightEdge ? screenWidth_ + start.x : start.x;
        sprites_[i].Y = start.y;
        sprites_[i].Kind = start.kind;
    }
    Spritetype& sub = At(SpriteId::Sub);
    sub.X = screenWidth_ + 122;
    sub.Y = sceneHeight_ / 2;
    sub.Kind = Motion::Submarine;
    Spritetype& diver = At(SpriteId::Diver);
    diver.X = -126;
    diver.Y = 0;
    diver.Kind = Motion::Diver;
    PlaceBubble(100, sceneHeight_ + assets_.BubbleImage.Height());
    // Until the first step, a frame shows every sprite where it starts.
    for (std::size_t i = 0; i < kSpriteCount; ++i)
        steps_[i] = Unmoved(sprites_[i]);
}

void FishScene::PlaceSprite(SpriteId id, const Spritetype& sprite)
{
    sprites_[std::size_t(id)] = sprite;
    steps_[std::size_t(id)] = Unmoved(sprite);
}

FishScene::SpriteStep FishScene::Unmoved(const Spritetype& sprite)
{
    return {ImageIndex(sprite.Frame), 0, 0};
}

void FishScene::DrawBackground()
{
    if (!areaSink_)
        sceneBmp_.Draw(bgPic_.Graphic, 0, 0);
    wholeSceneStale_ = true;
}

void FishScene::FreeBitmaps()
{
    sceneBmp_ = Bitmap(); // it may live in memory that is about to go: let go of it first
    spriteBmp_ = nullptr;
    spriteRuns_ = {};
    piece_ = Bitmap();
    placedCount_ = 0;
    placedShown_ = false;
    sceneBmpDue_ = false;
}

const DrawnStrip* FishScene::DrawnFor(const ImageStrip& strip) const
{
    for (std::size_t i = 0; i < kSpriteCount; ++i) {
        if (strips_[i] == &strip)
            return &art_.Strip(i);
    }
    return nullptr;
}

void FishScene::ComposeSprite(const ImageStrip& strip, std::int32_t image)
{
    // The frame drawn through its mask onto fresh white, as the art keeps it ready at the scene's
    // scale, so nothing is copied per step. When the strip has no such image nothing is drawn.
    // A strip that is not the scene's own is drawn as it is.
    if (const DrawnStrip* drawn = DrawnFor(strip)) {
        spriteBmp_ = drawn->Composed(image);
        spriteRuns_ = drawn->Runs(image);
    } else {
        spriteBmp_ = strip.Composed(image);
        spriteRuns_ = strip.KeyedRuns(image);
    }
}

WindowPoint FishScene::DrawStep(const Spritetype& sprite, const SpriteStep& step,
                                const ImageStrip& strip, double between)
{
    // The colour of the picture's bottom-left pixel is its transparent colour. With the carried
    // art that is the white under the mask, so an opaque pure-white pixel is a hole as well.
    // The design position is drawn at its place in the window, on its way through the step.
    const WindowPoint at{geometry_.ToWindowBetween(sprite.X, step.dx, between),
                         geometry_.ToWindowBetween(sprite.Y, step.dy, between)};
    ComposeSprite(strip, step.image);
    if (spriteBmp_)
        Place(*spriteBmp_, spriteRuns_, at.X, at.Y);
    return at;
}

void FishScene::Place(const Bitmap& picture, std::span<const PixelRun> runs, std::int32_t left,
                      std::int32_t top)
{
    const Rect area{left, top, picture.Width(), picture.Height()};
    if (!areaSink_) {
        sceneBmp_.DrawRuns(picture, runs, left, top);
    } else if (const Rect inside = Intersect(area, SceneBounds());
               inFrame_ && placedCount_ < kMaxDrawn && !inside.Empty()) {
        // Composed later, piece by piece, where the frame changed.
        placed_[placedCount_++] = {&picture, runs, left, top, inside};
    }
    Drawn(area);
}

void FishScene::Drawn(const Rect& area)
{
    const Rect r = Intersect(area, areaSink_ ? SceneBounds() : sceneBmp_.Bounds());
    if (!inFrame_ || drawnNowCount_ == kMaxDrawn) {
        // Drawn outside a frame (or more than a frame ever draws): the next frame starts over.
        wholeSceneStale_ = true;
        return;
    }
    drawnNow_[drawnNowCount_++] = r;
}

void FishScene::MoveFish(Spritetype& sprite, const ImageStrip& strip, std::int32_t multiplier)
{
    const SpriteStep step = StepFish(sprite, strip, multiplier);
    DrawStep(sprite, step, strip, 1.0);
}

FishScene::SpriteStep FishScene::StepFish(Spritetype& sprite, const ImageStrip& strip,
                                          std::int32_t multiplier)
{
    const std::int32_t s = std::int32_t(speedStep_) * multiplier;

    // The counter restarts when it passes the last image number; the last image is never shown.
    double frame = AddFishStep(sprite.Frame);
    if (frame > double(strip.Count() - 1))
        frame = 0;
    sprite.Frame = frame;

    // The motion counts in the design size of the image, whatever size it is drawn at.
    SpriteStep step{ImageIndex(sprite.Frame), 0, 0};
    ComposeSprite(strip, step.image);
    const std::int32_t w = spriteBmp_ ? strip.Width() : 0;
    const std::int32_t h = spriteBmp_ ? strip.Height() : 0;

    std::int32_t x = sprite.X;
    std::int32_t y = sprite.Y;
    switch (sprite.Kind) {
    case Motion::Right:
        step.dx = s;
        x += s;
        if (x > screenWidth_) {
            x = -w;
            y = random_.RandomLane();
        }
        break;
    case Motion::Left:
        step.dx = -s;
        x -= s;
        if (x + w < 0) {
            x = screenWidth_ + w;
            y = random_.RandomLane();
        }
        break;
    case Motion::Down:
        step.dy = s;
        y += s;
        if (y > sceneHeight_) {
            x += 100;
            y = -h;
        }
        // On every step: a column past the right edge goes back to the left.
        if (x + w > screenWidth_)
            x = 0;
        break;
    case Motion::DownLeft:
        step.dx = -s;
        step.dy = s;
        y += s;
        x -= s;
        if (y > sceneHeight_)
            y = -h;
        if (x < -w)
            x = screenWidth_ + w;
        break;
    case Motion::UpRight:
        step.dx = s;
        step.dy = -s;
        y -= s;
        x += s;
        if (y < -h)
            y = sceneHeight_ + h;
        if (x > screenWidth_)
            x = -w;
        break;
    default:
        break;
    }
    sprite.X = x;
    sprite.Y = y;
    return step;
}

void FishScene::MoveDiverSub(Spritetype& sprite, const ImageStrip& strip)
{
    const SpriteStep step = StepDiverSub(sprite, strip);
    DrawStep(sprite, step, strip, 1.0);
}

FishScene::SpriteStep FishScene::StepDiverSub(Spritetype& sprite, const ImageStrip& strip)
{
    // The counter moves on by whole images; the image shown is the one before the step.
    double next = sprite.Frame + 1;
    if (next > double(strip.Count() - 1))
        next = 0;

    SpriteStep step{ImageIndex(sprite.Frame), 0, 0};
    ComposeSprite(strip, step.image);
    const std::int32_t w = spriteBmp_ ? strip.Width() : 0;
    const std::int32_t h = spriteBmp_ ? strip.Height() : 0;
    const std::int32_t speed = speedStep_;

    std::int32_t x = sprite.X;
    std::int32_t y = sprite.Y;
    switch (sprite.Kind) {
    case Motion::Submarine:
        step.dx = -4 * speed;
        x -= 4 * speed;
        if (x < -w) {
            y = std::int32_t(random_.RandomBelow(std::uint32_t(sceneHeight_ - 222)) + 100u);
            x = screenWidth_ + w;
        }
        break;
    case Motion::Diver:
        step.dx = 2 * speed;
        step.dy = 4 * speed;
        x += 2 * speed;
        y += 4 * speed;
        if (x > screenWidth_)
            x = -w;
        if (y > sceneHeight_)
            y = -h;
        break;
    default:
        break;
    }
    sprite.X = x;
    sprite.Y = y;
    sprite.Frame = next;
    return step;
}

void FishScene::Advance()
{
    if (preparing_)
        FinishPreparing();

    // 2 to 4. Sprites, in drawing order (their lanes and heights draw from the generator in
    // that order).
    for (std::size_t i = 0; i < kFishCount; ++i)
        steps_[i] = StepFish(sprites_[i], *strips_[i], 1);
    if (showSubmarine_)
        steps_[std::size_t(SpriteId::Sub)] = StepDiverSub(At(SpriteId::Sub), assets_.SubImgList);
    if (showDiver_)
        steps_[std::size_t(SpriteId::Diver)] =
            StepDiverSub(At(SpriteId::Diver), assets_.DiverImgList);

    // 5. The bubble rises whether or not it is shown; leaving the top (strictly beyond one
    // picture height) it starts again below the scene in a new column, with its sound.
    const Picture& bubble = assets_.BubbleImage;
    const std::int32_t h = bubble.Height();
    bubbleMotion_ = -4 * std::int32_t(speedStep_);
    std::int32_t y = bubbleY_ + bubbleMotion_;
    if (y < -h) {
        y = sceneHeight_ + h;
        if (enableSound_ && output_)
            output_->PlaySound("BUBBLES");
        bubbleX_ = std::int32_t(random_.RandomBelow(std::uint32_t(screenWidth_ - 150)) + 100u);
    }
    bubbleY_ = y;

    // 8. Ticker.
    if (!message_.empty())
        StepTicker();
}

void FishScene::Compose(double between)
{
    if (preparing_)
        FinishPreparing();
    inFrame_ = true;
    drawnNowCount_ = 0;
    placedCount_ = 0;
    if (sceneBmpDue_ && !areaSink_) {
        // Whole frames again after composing in areas.
        sceneBmp_.SetSize(geometry_.WindowWidth, sceneRows_);
        sceneBmpDue_ = false;
        wholeSceneStale_ = true;
    }

    // 1. Background. Between frames only the areas the last frame drew on differ from it. In
    // areas each piece starts from the background's part.
    const bool whole = fullRedraw_ || wholeSceneStale_;
    if (whole && !areaSink_) {
        sceneBmp_.Draw(bgPic_.Graphic, 0, 0);
    } else if (!areaSink_) {
        for (std::size_t i = 0; i < drawnBeforeCount_; ++i)
            sceneBmp_.CopyRect(bgPic_.Graphic, drawnBefore_[i], drawnBefore_[i].X,
                               drawnBefore_[i].Y);
    }

    // 2 to 4. Sprites, later ones on top, each on its way through its last step.
    for (std::size_t i = 0; i < kFishCount; ++i)
        shownAt_[i] = DrawStep(sprites_[i], steps_[i], *strips_[i], between);
    if (showSubmarine_) {
        const std::size_t i = std::size_t(SpriteId::Sub);
        shownAt_[i] = DrawStep(sprites_[i], steps_[i], assets_.SubImgList, between);
    }
    if (showDiver_) {
        const std::size_t i = std::size_t(SpriteId::Diver);
        shownAt_[i] = DrawStep(sprites_[i], steps_[i], assets_.DiverImgList, between);
    }

    // 6. The bubbles on top of everything, through their white key.
    if (showBubbles_) {
        const DrawnStrip& drawn = art_.Bubble();
        if (const Bitmap* picture = drawn.Composed(0))
            Place(*picture, drawn.Runs(0), geometry_.ToWindow(bubbleX_),
                  geometry_.ToWindowBetween(bubbleY_, bubbleMotion_, between));
    }

    // 7. Show. The same sprites draw in the same order every frame, so entry i of the last frame
    // and of this one belong to the same sprite: where they overlap one box covers both.
    std::size_t changedCount = 0;
    if (whole) {
        changed_[changedCount++] = areaSink_ ? SceneBounds() : sceneBmp_.Bounds();
    } else {
        const std::size_t n = std::max(drawnNowCount_, drawnBeforeCount_);
        for (std::size_t i = 0; i < n; ++i) {
            const Rect before = i < drawnBeforeCount_ ? drawnBefore_[i] : Rect{};
            const Rect now = i < drawnNowCount_ ? drawnNow_[i] : Rect{};
            if (!Intersect(before, now).Empty()) {
                changed_[changedCount++] = Unite(before, now);
                continue;
            }
            if (!before.Empty())
                changed_[changedCount++] = before;
            if (!now.Empty())
                changed_[changedCount++] = now;
        }
    }
    drawnBefore_ = drawnNow_;
    drawnBeforeCount_ = drawnNowCount_;
    wholeSceneStale_ = false;
    inFrame_ = false;
    if (areaSink_) {
        placedShown_ = true;
        // What two areas share is composed once, and no more pixels in all (MergeAreas).
        changedCount = MergeAreas(std::span<Rect>(changed_.data(), changedCount));
        for (std::size_t i = 0; i < changedCount; ++i)
            ComposeArea(changed_[i]);
        areaSink_->FrameComposed();
    } else if (output_) {
        output_->ShowScene(sceneBmp_, std::span<const Rect>(changed_.data(), changedCount));
    }

    // 8. The ticker strip, the message on its way through its last step.
    if (!message_.empty()) {
        tickerShownAt_ = geometry_.ToWindowBetween(tickerShownX_, tickerMotion_, between);
        if (output_)
            output_->ShowTicker(tickerShownAt_);
    }
}

void FishScene::DrawFrame()
{
    Advance();
    Compose(1.0);
}

void FishScene::StepTicker()
{
    tickerX_ -= 1;
    tickerShownX_ = tickerX_;
    tickerMotion_ = -1;
    if (tickerX_ < -messageWidth_)
        tickerX_ = screenWidth_;
}

void FishScene::ScrollMessage()
{
    StepTicker();
    tickerShownAt_ = geometry_.ToWindow(tickerShownX_);
    if (output_)
        output_->ShowTicker(tickerShownAt_);
}

}
