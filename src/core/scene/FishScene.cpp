#include "core/scene/FishScene.h"

#include "core/scene/Random.h"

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

}

FishScene::FishScene(const AssetCatalog& assets)
    : Assets(assets)
{
}

void FishScene::PrepareScene(const Parametertype& parameters, std::int32_t screenWidth, std::int32_t screenHeight,
                             std::optional<Bitmap> customPicture, std::int32_t messageWidth)
{
    ScreenWidth = screenWidth;
    ScreenHeight = screenHeight;
    Message = parameters.Message;
    MessageWidth = messageWidth;
    SceneHeight = Message.empty() ? screenHeight : screenHeight - kTickerStripHeight;
    SpeedStep = parameters.Speed;
    ShowSubmarine = parameters.ShowSubmarine;
    ShowDiver = parameters.ShowDiver;
    ShowBubbles = parameters.ShowBubbles;
    EnableSound = parameters.EnableSound;

    // Only the low 8 bits of the stored choice count: 256 is picture 1 again, -1 is 255 (random).
    const auto choice = std::uint8_t(std::uint32_t(parameters.Background) & 0xFF);
    BgIndex = choice <= 2 ? std::uint8_t(choice + 1) : std::uint8_t(1 + RandomBelow(3));
    const Bitmap* background = &Assets.Background(BgIndex).Graphic;
    if (!parameters.CustomPicture.empty()) {
        if (customPicture && !customPicture->Empty())
            background = &*customPicture;
        else
            background = &Assets.BgImage1.Graphic;
    }

    SceneBmp.SetSize(ScreenWidth, SceneHeight);
    SceneBmp.StretchDraw(*background, SceneBmp.Bounds());
    BgPic.Graphic = SceneBmp;
    BgPic.Transparent = false;
    SpriteBmp = nullptr;
    wholeSceneStale_ = true;
}

void FishScene::StartScene()
{
    InitSprites();
    TickerX = ScreenWidth;
}

void FishScene::InitSprites()
{
    // Lanes are 65 pixels apart. Leftward fish wait one frame width beyond the right edge;
    // Fish3 starts with its 34 rightmost columns showing and Fish7 wholly on screen, in Fish6's lane.
    const std::int32_t w = ScreenWidth;
    auto place = [](Spritetype& s, std::int32_t x, std::int32_t y, std::int32_t kind) {
        s.X = x;
        s.Y = y;
        s.Kind = kind;
    };
    place(Fish1, -177, 0, Motion::Right);
    place(Fish2, w + 79, 65, Motion::Left);
    place(Fish3, -66, 130, Motion::Right);
    place(Fish4, w + 201, 195, Motion::Left);
    place(Fish5, -100, 260, Motion::Right);
    place(Fish6, w + 145, 325, Motion::Left);
    place(Fish7, 64, 325, Motion::Right);
    place(Fish8, w + 85, 390, Motion::Left);
    place(Fish9, -74, 455, Motion::UpRight);
    place(Fish10, 100, -39, Motion::Down);
    place(Fish11, w - 100, -40, Motion::DownLeft);
    place(Sub, w + 122, SceneHeight / 2, Motion::Submarine);
    place(Diver, -126, 0, Motion::Diver);
    BubbleX = 100;
    BubbleY = SceneHeight + Assets.BubbleImage.Height();
}

void FishScene::ComposeSprite(const ImageStrip& strip, std::int32_t image)
{
    // The frame drawn through its mask onto fresh white, which the strip keeps ready, so nothing
    // is copied per step. When the strip has no such image nothing is drawn.
    SpriteBmp = strip.Composed(image);
    spriteRuns_ = strip.KeyedRuns(image);
}

void FishScene::DrawSprite(std::int32_t x, std::int32_t y)
{
    // The colour of the picture's bottom-left pixel is its transparent colour. With the carried
    // art that is the white under the mask, so an opaque pure-white pixel is a hole as well.
    if (!SpriteBmp)
        return;
    SceneBmp.DrawRuns(*SpriteBmp, spriteRuns_, x, y);
    Drawn({x, y, SpriteBmp->Width(), SpriteBmp->Height()});
}

void FishScene::Drawn(const Rect& area)
{
    const Rect r = Intersect(area, SceneBmp.Bounds());
    if (!inFrame_ || drawnNowCount_ == kMaxDrawn) {
        // Drawn outside a frame (or more than a frame ever draws): the next frame starts over.
        wholeSceneStale_ = true;
        return;
    }
    drawnNow_[drawnNowCount_++] = r;
}

void FishScene::MoveFish(Spritetype& sprite, const ImageStrip& strip, std::int32_t multiplier)
{
    const std::int32_t s = std::int32_t(SpeedStep) * multiplier;

    // The counter restarts when it passes the last image number; the last image is never shown.
    double frame = AddFishStep(sprite.Frame);
    if (frame > double(strip.Count() - 1))
        frame = 0;
    sprite.Frame = frame;

    ComposeSprite(strip, ImageIndex(sprite.Frame));
    const std::int32_t w = SpriteBmp ? SpriteBmp->Width() : 0;
    const std::int32_t h = SpriteBmp ? SpriteBmp->Height() : 0;

    std::int32_t x = sprite.X;
    std::int32_t y = sprite.Y;
    switch (sprite.Kind) {
    case Motion::Right:
        x += s;
        if (x > ScreenWidth) {
            x = -w;
            y = RandomLane();
        }
        break;
    case Motion::Left:
        x -= s;
        if (x + w < 0) {
            x = ScreenWidth + w;
            y = RandomLane();
        }
        break;
    case Motion::Down:
        y += s;
        if (y > SceneHeight) {
            x += 100;
            y = -h;
        }
        // On every step: a column past the right edge goes back to the left.
        if (x + w > ScreenWidth)
            x = 0;
        break;
    case Motion::DownLeft:
        y += s;
        x -= s;
        if (y > SceneHeight)
            y = -h;
        if (x < -w)
            x = ScreenWidth + w;
        break;
    case Motion::UpRight:
        y -= s;
        x += s;
        if (y < -h)
            y = SceneHeight + h;
        if (x > ScreenWidth)
            x = -w;
        break;
    default:
        break;
    }
    sprite.X = x;
    sprite.Y = y;
    DrawSprite(x, y);
}

void FishScene::MoveDiverSub(Spritetype& sprite, const ImageStrip& strip)
{
    // The counter moves on by whole images; the image shown is the one before the step.
    double next = sprite.Frame + 1;
    if (next > double(strip.Count() - 1))
        next = 0;

    ComposeSprite(strip, ImageIndex(sprite.Frame));
    const std::int32_t w = SpriteBmp ? SpriteBmp->Width() : 0;
    const std::int32_t h = SpriteBmp ? SpriteBmp->Height() : 0;
    const std::int32_t speed = SpeedStep;

    std::int32_t x = sprite.X;
    std::int32_t y = sprite.Y;
    switch (sprite.Kind) {
    case Motion::Submarine:
        x -= 4 * speed;
        if (x < -w) {
            y = std::int32_t(RandomBelow(std::uint32_t(SceneHeight - 222)) + 100u);
            x = ScreenWidth + w;
        }
        break;
    case Motion::Diver:
        x += 2 * speed;
        y += 4 * speed;
        if (x > ScreenWidth)
            x = -w;
        if (y > SceneHeight)
            y = -h;
        break;
    default:
        break;
    }
    sprite.X = x;
    sprite.Y = y;
    sprite.Frame = next;
    DrawSprite(x, y);
}

void FishScene::DrawFrame()
{
    inFrame_ = true;
    drawnNowCount_ = 0;

    // 1. Background. Between frames only the areas the last frame drew on differ from it.
    const bool whole = FullRedraw || wholeSceneStale_;
    if (whole) {
        SceneBmp.Draw(BgPic.Graphic, 0, 0);
    } else {
        for (std::size_t i = 0; i < drawnBeforeCount_; ++i)
            SceneBmp.CopyRect(BgPic.Graphic, drawnBefore_[i], drawnBefore_[i].X, drawnBefore_[i].Y);
    }

    // 2 to 4. Sprites, later ones on top.
    MoveFish(Fish1, Assets.FImgList1, 1);
    MoveFish(Fish2, Assets.FImgList2, 1);
    MoveFish(Fish3, Assets.FImgList3, 1);
    MoveFish(Fish4, Assets.FImgList4, 1);
    MoveFish(Fish5, Assets.FimgList5, 1);
    MoveFish(Fish6, Assets.FImgList6, 1);
    MoveFish(Fish7, Assets.FImgList7, 1);
    MoveFish(Fish8, Assets.FImgList8, 1);
    MoveFish(Fish9, Assets.FImgList9, 1);
    MoveFish(Fish10, Assets.FImgList10, 1);
    MoveFish(Fish11, Assets.FImgList11, 1);
    if (ShowSubmarine)
        MoveDiverSub(Sub, Assets.SubImgList);
    if (ShowDiver)
        MoveDiverSub(Diver, Assets.DiverImgList);

    // 5. The bubble rises whether or not it is shown; leaving the top (strictly beyond one
    // picture height) it starts again below the scene in a new column, with its sound.
    const Picture& bubble = Assets.BubbleImage;
    const std::int32_t h = bubble.Height();
    std::int32_t y = BubbleY - 4 * std::int32_t(SpeedStep);
    if (y < -h) {
        y = SceneHeight + h;
        if (EnableSound && host_)
            host_->PlaySound("BUBBLES");
        BubbleX = std::int32_t(RandomBelow(std::uint32_t(ScreenWidth - 150)) + 100u);
    }
    BubbleY = y;

    // 6. The bubbles on top of everything.
    if (ShowBubbles) {
        bubble.DrawOn(SceneBmp, BubbleX, BubbleY);
        Drawn({BubbleX, BubbleY, bubble.Width(), bubble.Height()});
    }

    // 7. Show. The same sprites draw in the same order every frame, so entry i of the last frame
    // and of this one belong to the same sprite: where they overlap one box covers both.
    std::size_t changedCount = 0;
    if (whole) {
        changed_[changedCount++] = SceneBmp.Bounds();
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
    if (host_)
        host_->ShowScene(SceneBmp, std::span<const Rect>(changed_.data(), changedCount));

    // 8. Ticker.
    if (!Message.empty())
        ScrollMessage();
}

void FishScene::ScrollMessage()
{
    TickerX -= 1;
    if (host_)
        host_->ShowTicker(TickerX);
    if (TickerX < -MessageWidth)
        TickerX = ScreenWidth;
}

}
