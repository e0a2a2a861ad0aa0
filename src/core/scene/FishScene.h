// SPDX-License-Identifier: MIT
#pragma once

// The underwater scene of the saver: a background, eleven fish, a submarine and a diver, a
// rising bubble column and an optional message ticker along the bottom.
//
// A platform uses it in three steps, in this order:
//   1. PrepareScene, once, with the settings and the screen size: it picks and scales the
//      background and makes the buffers (seeding the scene's generator before, from the clock
//      or with a chosen seed, is the caller's business);
//   2. StartScene, once, when the scene first shows: start positions, ticker at the right edge;
//   3. at each frame, Advance as many times as the model's pace asks (each a step of every
//      sprite, the bubble and the ticker, drawing nothing), then Compose: the finished frame,
//      the scene as it stands between its last two steps, goes to the platform through
//      SceneOutput. A FrameDriver does both at the saver's pace (FramePacer.h); DrawFrame is one
//      step and the frame as that step left the scene.
// The model is counted in pixels per step; nothing in it depends on time. The same settings,
// screen size and generator state give the same steps, and DrawFrame the same frames, pixel for
// pixel.
//
// A frame between two steps draws each sprite, the bubble and the message where it stands on
// its way from its place before the last step to its place after it, in window pixels, with the
// image of that step. What wrapped around in that step comes in from beyond the edge: its place
// before the step is its place less the step's plain motion, never a point across the screen.
//
// The motion is worked out in design pixels, on a screen of the geometry's design size (600
// high for any window, see SceneGeometry.h); the pictures are composed in the window's own
// pixels, from art prepared once at the geometry's scale. So a scene in a 1920 x 1080 window
// moves exactly as one on a 1067 x 600 screen, and draws each sprite 1.8 times as large, sharp.
// With an unscaled geometry both are the same pixels, as the saver always had them.
//
// All of the run's state lives in the scene, the generator's included, so two scenes run side by
// side without meeting. The accessors carry the names the saver window has always used.

#include "core/assets/AssetCatalog.h"
#include "core/picture/Bitmap.h"
#include "core/picture/Picture.h"
#include "core/scene/Random.h"
#include "core/scene/SceneAreaSink.h"
#include "core/scene/SceneArt.h"
#include "core/scene/SceneGeometry.h"
#include "core/scene/SceneOutput.h"
#include "core/scene/Sprite.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace fish {

// Height of the message strip below the scene when a message is set.
inline constexpr std::int32_t kTickerStripHeight = 25;

// The thirteen sprites, in drawing order: the eleven fish, then the submarine and the diver.
enum class SpriteId : std::size_t {
    Fish1,
    Fish2,
    Fish3,
    Fish4,
    Fish5,
    Fish6,
    Fish7,
    Fish8,
    Fish9,
    Fish10,
    Fish11,
    Sub,
    Diver,
};
inline constexpr std::size_t kFishCount = 11;
inline constexpr std::size_t kSpriteCount = 13;

// A point in the window's own pixels.
struct WindowPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    bool operator==(const WindowPoint&) const = default;
};

class FishScene {
public:
    // The art built into the program: the sprites, and the one background shown, decoded when a
    // scene first needs them, as is the double-size art.
    FishScene();
    // The catalogues must outlive the scene. Without double-size art, scenes shown larger are
    // drawn from the design-size art, resampled.
    explicit FishScene(const AssetCatalog& assets, const AssetCatalog* doubleSize = nullptr);

    // Where finished frames, ticker steps and sounds go; may be null (nothing is shown).
    void SetOutput(SceneOutput* output) { output_ = output; }

    // The generator of this scene's run; seed it before PrepareScene.
    RandomGenerator& Random() { return random_; }
    const RandomGenerator& Random() const { return random_; }

    // The scene's part of the saver window's creation, for a screen of the given size:
    // - SceneHeight is the screen height, less kTickerStripHeight when parameters.Message is set;
    // - the background is built-in picture 1, 2 or 3 for the low 8 bits of parameters.Background
    //   being 0, 1 or 2, and 1 + RandomBelow(3) for any other value;
    // - when parameters.CustomPicture is set, customPicture (the platform's decoding of that file)
    //   replaces it; a file that did not load (nullopt or empty) gives built-in picture 1,
    //   whatever was chosen;
    // - the background is stretched once to screen width x SceneHeight, proportions not kept.
    // messageWidth is the message's width in the ticker font, as the platform measures it. The
    // scene keeps what it needs of the settings; the record itself is not kept.
    void PrepareScene(const Parametertype& parameters, std::int32_t screenWidth,
                      std::int32_t screenHeight, std::optional<Bitmap> customPicture = std::nullopt,
                      std::int32_t messageWidth = 0);

    // The same for a window of any size: the screen above is the geometry's design size, and
    // the background and the art are scaled to the window (see SceneGeometry.h). messageWidth
    // is in design pixels.
    void PrepareScene(const Parametertype& parameters, const SceneGeometry& geometry,
                      std::optional<Bitmap> customPicture = std::nullopt,
                      std::int32_t messageWidth = 0);

    // The window took another size while the scene runs: the scene goes on from where it is, on
    // the new design size, drawn at the new scale (the background and the art scaled again, the
    // next frame drawn whole). The scene buffer is made anew, in memory of its own.
    void Resize(const SceneGeometry& geometry, std::int32_t messageWidth);

    // Quick start, for a platform that wants a picture on screen at once: from now on the scene
    // prepares its art and background for a size only when FinishPreparing (or the first
    // DrawFrame) asks, and ShowSketch can show it before. Off unless set.
    void SetQuickStart(bool on) { quickStart_ = on; }
    // The quick start in one step: SetQuickStart(true), PrepareScene and StartScene. The scene
    // stands at its start places, ready for ShowSketch; its art comes with the first frame.
    void StartQuickly(const Parametertype& parameters, const SceneGeometry& geometry,
                      std::optional<Bitmap> customPicture = std::nullopt);
    // Whether the art and the background for the size wait to be prepared.
    bool Preparing() const { return preparing_; }
    // Prepares the art and the background now, on every core; the next frame is drawn whole.
    void FinishPreparing();
    // Shows the scene as it stands, unmoved, to the host whole: the background and the sprites at
    // their places. While the art waits to be prepared, the design-size pictures are scaled
    // nearest-neighbour (a few milliseconds at any size), so the screen shows the scene long
    // before the filtered art is ready; the first frame then draws the scene whole. Composing
    // in areas, the sketch goes to the sink in bands.
    void ShowSketch();
    // The sketch's rows from `top` down, as many as `band` is high (it is the scene's width): for
    // a platform that sends the first picture in bands, without the scene's buffer.
    void SketchRows(Bitmap& band, std::int32_t top) const;
    // The message's width in the ticker font, in design pixels, measured once the platform can.
    void SetMessageWidth(std::int32_t width) { messageWidth_ = width; }

    // The scene's part of the window being shown: InitSprites, and the message just beyond the
    // right edge.
    void StartScene();

    // Start positions and motion codes of the thirteen sprites, and the bubble's start below the
    // scene. Animation counters are left as they are.
    void InitSprites();

    // One step of a fish: animation, motion, wrap at the edges, drawing into SceneBmp.
    // multiplier scales the speed (1 at every call of the saver).
    void MoveFish(Spritetype& sprite, const ImageStrip& strip, std::int32_t multiplier);

    // One step of the submarine or the diver.
    void MoveDiverSub(Spritetype& sprite, const ImageStrip& strip);

    // One step of the model, drawing nothing: Fish1 .. Fish11, submarine and diver when shown,
    // bubble motion (made whether or not bubbles are shown, with its sound), then a ticker step
    // when a message is set. Allocates nothing.
    void Advance();

    // One frame, the scene as it stands `between` (0 to 1) of the way through its last step:
    // background, Fish1 .. Fish11, submarine and diver when shown, the bubble when shown, each
    // with the image of that step; the frame to the platform, then the ticker strip when a
    // message is set. At 1 it is the scene as the step left it. Allocates nothing.
    void Compose(double between);

    // One frame as the design draws it: Advance, then Compose(1).
    void DrawFrame();

    // One ticker step, shown: one pixel to the left; once the message has wholly left the screen
    // (x less than minus its width) it starts again at the screen width.
    void ScrollMessage();

    // Copies the whole background into SceneBmp; the next frame starts from the whole background.
    void DrawBackground();

    // Sets a sprite, the bubble or the ticker to a given state (a scene picked up where another
    // left off, a test's starting point).
    // A frame composed before the next step shows it there, unmoved.
    void PlaceSprite(SpriteId id, const Spritetype& sprite);
    void PlaceBubble(std::int32_t x, std::int32_t y)
    {
        bubbleX_ = x;
        bubbleY_ = y;
        bubbleMotion_ = 0;
    }
    void PlaceTicker(std::int32_t x)
    {
        tickerX_ = x;
        tickerShownX_ = x;
        tickerMotion_ = 0;
    }

    // When true, every frame starts from the whole background rather than from the areas the
    // previous frame drew on. The pictures are the same; it is for checking that claim.
    void SetFullRedraw(bool on) { fullRedraw_ = on; }

    // Composes from now on in memory the caller provides (SceneBmp's width x height pixels, rows
    // of exactly that width), such as memory a display reads directly; the scene so far is
    // copied there. The memory must outlive that use: ComposeInOwnMemory ends it.
    // While the art waits to be prepared the scene is not yet drawn, and nothing is copied.
    void ComposeInMemory(Pixel* memory);
    void ComposeInOwnMemory() { sceneBmp_.OwnMemory(); }

    // Composes from now on in areas, to `sink` (see SceneAreaSink.h): the frames move and
    // change exactly as before, but each sprite's drawing is only noted, and each changed area
    // is then put together in pieces of at most PieceRows rows (the background's part and every
    // drawing that touches it, in drawing order) in the sink's memory. The scene buffer goes, and
    // the next frame is drawn whole. Null composes whole frames again from the next frame on.
    // The sink must outlive that use. Not together with ComposeInMemory.
    void ComposeInAreas(SceneAreaSink* sink);
    bool ComposesInAreas() const { return areaSink_ != nullptr; }
    // Composes an area of the scene as the last frame left it, in pieces to the sink (a part of
    // the window uncovered, say). Nothing before the first frame at this size.
    void ComposeArea(const Rect& area);
    // The most rows a piece of an area `width` wide has: kPieceRows, or more while the piece
    // stays within kPiecePixels (a sprite's area is then mostly one piece, one request to a
    // display).
    static constexpr std::int32_t kPieceRows = 32;
    static constexpr std::int32_t kPiecePixels = 1 << 16;
    static std::int32_t PieceRows(std::int32_t width)
    {
        return width > 0 ? std::max(kPieceRows, kPiecePixels / width) : kPieceRows;
    }

    // Frees the scene buffer (the window closes); nothing is drawn until PrepareScene again.
    void FreeBitmaps();

    // The sprites, by name or by id.
    const Spritetype& Sprite(SpriteId id) const { return sprites_[std::size_t(id)]; }
    const Spritetype& Fish1() const { return Sprite(SpriteId::Fish1); }
    const Spritetype& Fish2() const { return Sprite(SpriteId::Fish2); }
    const Spritetype& Fish3() const { return Sprite(SpriteId::Fish3); }
    const Spritetype& Fish4() const { return Sprite(SpriteId::Fish4); }
    const Spritetype& Fish5() const { return Sprite(SpriteId::Fish5); }
    const Spritetype& Fish6() const { return Sprite(SpriteId::Fish6); }
    const Spritetype& Fish7() const { return Sprite(SpriteId::Fish7); }
    const Spritetype& Fish8() const { return Sprite(SpriteId::Fish8); }
    const Spritetype& Fish9() const { return Sprite(SpriteId::Fish9); }
    const Spritetype& Fish10() const { return Sprite(SpriteId::Fish10); }
    const Spritetype& Fish11() const { return Sprite(SpriteId::Fish11); }
    const Spritetype& Sub() const { return Sprite(SpriteId::Sub); }
    const Spritetype& Diver() const { return Sprite(SpriteId::Diver); }

    // Where the last frame drew a sprite (its top-left corner, window pixels), and the message
    // (the x of its left edge); 0 before the first frame.
    WindowPoint ShownAt(SpriteId id) const { return shownAt_[std::size_t(id)]; }
    std::int32_t TickerShownAt() const { return tickerShownAt_; }

    std::int32_t BubbleX() const { return bubbleX_; }
    std::int32_t BubbleY() const { return bubbleY_; }
    // Pixels per step factor, the settings' Speed.
    std::uint8_t SpeedStep() const { return speedStep_; }
    // The built-in background chosen, 1 to 3.
    std::uint8_t BgIndex() const { return bgIndex_; }
    // The x of the message's left edge in the strip.
    std::int32_t TickerX() const { return tickerX_; }
    std::int32_t SceneHeight() const { return sceneHeight_; }
    std::int32_t ScreenWidth() const { return screenWidth_; }
    std::int32_t ScreenHeight() const { return screenHeight_; }

    // The design size and the window the scene is drawn for.
    const SceneGeometry& Geometry() const { return geometry_; }
    // Rows of the window that the scene takes (SceneBmp's height); the ticker strip is below.
    std::int32_t WindowSceneHeight() const { return sceneRows_; }

    // Which extras take part; fixed by the settings for the whole run.
    bool ShowSubmarine() const { return showSubmarine_; }
    bool ShowDiver() const { return showDiver_; }
    bool ShowBubbles() const { return showBubbles_; }
    bool EnableSound() const { return enableSound_; }

    const std::string& Message() const { return message_; } // the ticker's text; empty: no strip
    std::int32_t MessageWidth() const { return messageWidth_; }

    // The scene being composed, in window pixels: the window's width x the scene's rows (screen
    // width x SceneHeight when unscaled).
    const Bitmap& SceneBmp() const { return sceneBmp_; }
    // The picture of the sprite drawn last, as drawn: its frame composed onto white through the
    // mask, as the art keeps it ready (null when the strip has no such image: nothing is drawn).
    const Bitmap* SpriteBmp() const { return spriteBmp_; }
    // The background, scaled to exactly SceneBmp's size.
    const Picture& BgPic() const { return bgPic_; }
    // The art as drawn at the scene's scale.
    const SceneArt& Art() const { return art_; }

    const AssetCatalog& Assets() const { return assets_; }

private:
    void PrepareArt();
    void ScaleBackground(const AssetCatalog* doubleSize);
    const Bitmap& ChosenBackground() const;
    const DrawnStrip* DrawnFor(const ImageStrip& strip) const;
    // What a sprite's step leaves to draw: the image it shows and the step's plain motion, in
    // design pixels (its place less this is where it was, or comes in from after a wrap).
    struct SpriteStep {
        std::int32_t image = -1;
        std::int32_t dx = 0;
        std::int32_t dy = 0;
    };
    SpriteStep StepFish(Spritetype& sprite, const ImageStrip& strip, std::int32_t multiplier);
    SpriteStep StepDiverSub(Spritetype& sprite, const ImageStrip& strip);
    void StepTicker();
    static SpriteStep Unmoved(const Spritetype& sprite);
    void ComposeSprite(const ImageStrip& strip, std::int32_t image);
    // Draws a sprite's step `between` of the way through; returns where it was drawn.
    WindowPoint DrawStep(const Spritetype& sprite, const SpriteStep& step, const ImageStrip& strip,
                         double between);
    void Place(const Bitmap& picture, std::span<const PixelRun> runs, std::int32_t left,
               std::int32_t top);
    void Drawn(const Rect& area);
    void ComposePiece(const Rect& area);
    void ShowSketchInAreas();
    Rect SceneBounds() const { return {0, 0, geometry_.WindowWidth, sceneRows_}; }
    Spritetype& At(SpriteId id) { return sprites_[std::size_t(id)]; }

    const AssetCatalog& assets_;
    const AssetCatalog* doubleSize_ = nullptr;
    bool embeddedDoubleSize_ = false;  // decode the program's own double-size art when needed
    bool embeddedBackgrounds_ = false; // decode the program's own background shown when needed
    std::optional<Bitmap> builtInBackground_; // that background, decoded
    // Each sprite's strip in the catalogue, fish 1 to 11, the submarine, the diver.
    std::array<const ImageStrip*, kSpriteCount> strips_{};
    SceneOutput* output_ = nullptr;
    RandomGenerator random_;

    std::array<Spritetype, kSpriteCount> sprites_{};
    std::int32_t bubbleX_ = 0;
    std::int32_t bubbleY_ = 0;
    // What the last step left to draw, and where the last frame drew it.
    std::array<SpriteStep, kSpriteCount> steps_{};
    std::int32_t bubbleMotion_ = 0; // the bubble's rise in that step (design pixels down)
    std::int32_t tickerShownX_ = 0; // the x that step showed the message at, before any restart
    std::int32_t tickerMotion_ = 0; // the message's motion in that step
    std::array<WindowPoint, kSpriteCount> shownAt_{};
    std::int32_t tickerShownAt_ = 0;
    std::uint8_t speedStep_ = 0;
    std::uint8_t bgIndex_ = 0;
    std::int32_t tickerX_ = 0;
    std::int32_t sceneHeight_ = 0;
    std::int32_t screenWidth_ = 0;
    std::int32_t screenHeight_ = 0;
    bool showSubmarine_ = false;
    bool showDiver_ = false;
    bool showBubbles_ = false;
    bool enableSound_ = false;
    std::string message_;
    std::int32_t messageWidth_ = 0;
    SceneGeometry geometry_;
    // The background as chosen, kept for scaling it again: the user's picture, or else built-in
    // picture 1, 2 or 3.
    std::optional<Bitmap> customPicture_;
    std::uint8_t backgroundShown_ = 1;

    SceneArt art_;
    Bitmap sceneBmp_;
    const Bitmap* spriteBmp_ = nullptr;
    std::span<const PixelRun> spriteRuns_; // SpriteBmp less its transparent colour
    Picture bgPic_;
    bool fullRedraw_ = false;

    // Areas drawn on this frame and the last, in drawing order (the same sprites every frame),
    // and the changed areas handed to the platform.
    static constexpr std::size_t kMaxDrawn = 16;
    std::array<Rect, kMaxDrawn> drawnNow_{};
    std::array<Rect, kMaxDrawn> drawnBefore_{};
    std::size_t drawnNowCount_ = 0;
    std::size_t drawnBeforeCount_ = 0;
    std::array<Rect, 2 * kMaxDrawn> changed_{};
    bool wholeSceneStale_ = true;
    bool inFrame_ = false;
    std::int32_t sceneRows_ = 0; // rows of the window the scene takes

    // Composing in areas: the pictures this frame placed, in drawing order, as drawn into the
    // scene buffer otherwise; whether they show the frame on screen; a piece, in the sink's
    // memory.
    struct PlacedPicture {
        const Bitmap* picture = nullptr;
        std::span<const PixelRun> runs;
        std::int32_t left = 0;
        std::int32_t top = 0;
        Rect area; // its part of the scene
    };
    SceneAreaSink* areaSink_ = nullptr;
    std::array<PlacedPicture, kMaxDrawn> placed_{};
    std::size_t placedCount_ = 0;
    bool placedShown_ = false;
    bool sceneBmpDue_ = false; // whole frames again: the next frame makes the scene buffer
    Bitmap piece_;
    bool quickStart_ = false;
    bool preparing_ = false; // the art and background for the size are not made yet
};

}
