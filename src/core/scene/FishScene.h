#pragma once

// The underwater scene of the saver: a background, eleven fish, a submarine and a diver, a
// rising bubble column and an optional message ticker along the bottom.
//
// A shell uses it in three steps, in this order:
//   1. PrepareScene, once, with the settings and the screen size: it picks and scales the
//      background and makes the buffers (the seed of the generator is the caller's business);
//   2. StartScene, once, when the scene first shows: start positions, ticker at the right edge;
//   3. DrawFrame, once a frame: every sprite takes one step and the finished frame goes to the
//      shell through SceneHost.
// Everything is counted in pixels per frame; nothing depends on time. The same settings, screen
// size and RandomState give the same frames, pixel for pixel.
//
// The fields carry the names the saver window has always used for them.

#include "core/scene/AssetCatalog.h"
#include "core/scene/Bitmap.h"
#include "core/scene/Picture.h"
#include "core/scene/SceneHost.h"
#include "core/scene/Sprite.h"
#include "core/settings/Settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace fish {

// Height of the message strip below the scene when a message is set.
inline constexpr std::int32_t kTickerStripHeight = 25;

class FishScene {
public:
    // The catalogue must outlive the scene.
    explicit FishScene(const AssetCatalog& assets = EmbeddedAssets());

    // Where finished frames, ticker steps and sounds go; may be null (nothing is shown).
    void SetHost(SceneHost* host) { host_ = host; }

    // The scene's part of the saver window's creation, for a screen of the given size:
    // - SceneHeight is the screen height, less kTickerStripHeight when parameters.Message is set;
    // - the background is built-in picture 1, 2 or 3 for the low 8 bits of parameters.Background
    //   being 0, 1 or 2, and 1 + RandomBelow(3) for any other value;
    // - when parameters.CustomPicture is set, customPicture (the shell's decoding of that file)
    //   replaces it; a file that did not load (nullopt or empty) gives built-in picture 1,
    //   whatever was chosen;
    // - the background is stretched once to screen width x SceneHeight, proportions not kept.
    // messageWidth is the message's width in the ticker font, as the shell measures it.
    void PrepareScene(const Parametertype& parameters, std::int32_t screenWidth, std::int32_t screenHeight,
                      std::optional<Bitmap> customPicture = std::nullopt, std::int32_t messageWidth = 0);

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

    // One frame: background, Fish1 .. Fish11, submarine and diver when shown, bubble motion (made
    // whether or not bubbles are shown), bubble drawing, the frame to the shell, then a ticker
    // step when a message is set. Allocates nothing.
    void DrawFrame();

    // One ticker step: one pixel to the left; once the message has wholly left the screen (x less
    // than minus its width) it starts again at the screen width.
    void ScrollMessage();

    Spritetype Fish1, Fish2, Fish3, Fish4, Fish5, Fish6, Fish7, Fish8, Fish9, Fish10, Fish11;
    Spritetype Sub;
    Spritetype Diver;

    std::int32_t BubbleX = 0;
    std::int32_t BubbleY = 0;
    std::uint8_t SpeedStep = 0;  // pixels per frame factor, the settings' Speed
    std::uint8_t BgIndex = 0;    // built-in background chosen, 1 to 3
    std::int32_t TickerX = 0;    // x of the message's left edge in the strip
    std::int32_t SceneHeight = 0;

    std::int32_t ScreenWidth = 0;
    std::int32_t ScreenHeight = 0;

    // Which extras take part; fixed by the settings for the whole run.
    bool ShowSubmarine = false;
    bool ShowDiver = false;
    bool ShowBubbles = false;
    bool EnableSound = false;

    std::string Message;         // the ticker's text; empty means no strip
    std::int32_t MessageWidth = 0;

    Bitmap SceneBmp;   // the scene being composed: screen width x SceneHeight
    // The picture of the sprite being drawn: its frame composed onto white through the mask, as
    // the strip keeps it ready (null when the strip has no such image: nothing is drawn).
    const Bitmap* SpriteBmp = nullptr;
    Picture BgPic;     // the background, scaled to exactly screen width x SceneHeight

    // When true, every frame starts from the whole background rather than from the areas the
    // previous frame drew on. The pictures are the same; it is for a shell that draws into
    // SceneBmp itself, and for checking that claim.
    bool FullRedraw = false;

    const AssetCatalog& Assets;

private:
    void ComposeSprite(const ImageStrip& strip, std::int32_t image);
    void DrawSprite(std::int32_t x, std::int32_t y);
    void Drawn(const Rect& area);

    SceneHost* host_ = nullptr;
    std::span<const PixelRun> spriteRuns_; // SpriteBmp less its transparent colour

    // Areas drawn on this frame and the last, in drawing order (the same sprites every frame),
    // and the changed areas handed to the shell.
    static constexpr std::size_t kMaxDrawn = 16;
    std::array<Rect, kMaxDrawn> drawnNow_{};
    std::array<Rect, kMaxDrawn> drawnBefore_{};
    std::size_t drawnNowCount_ = 0;
    std::size_t drawnBeforeCount_ = 0;
    std::array<Rect, 2 * kMaxDrawn> changed_{};
    bool wholeSceneStale_ = true;
    bool inFrame_ = false;
};

}
