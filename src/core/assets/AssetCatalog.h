// SPDX-License-Identifier: MIT
#pragma once

// Everything the scene carries: the fish, submarine and diver strips, the bubble column, the
// three backgrounds, the dialog's thumbnails, the preview's screenshot, the icon and the bubble
// sound. The files live in assets/ and are built into the program; they are decoded once.
//
// Every strip and picture has a fixed size and frame count, which the sprite start positions and
// the bubble column are built around. A file that is missing or does not have its catalogued
// size is replaced by an empty strip or a white picture of the catalogued size (so the scene
// still runs), and the problem is listed in Problems.

#include "core/picture/ImageStrip.h"
#include "core/picture/Picture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fish {

// What a strip must look like: its file, frame size and frame count.
struct StripShape {
    const char* File;
    std::int32_t Width;
    std::int32_t Height;
    std::int32_t Count;
};

// The eleven fish, by fish number - 1.
inline constexpr std::array<StripShape, 11> kFishStrips{{
    {"fish1.png", 177, 63, 4},
    {"fish2.png", 79, 91, 5},
    {"fish3.png", 100, 66, 3},
    {"fish4.png", 201, 71, 3},
    {"fish5.png", 100, 75, 5},
    {"fish6.png", 145, 50, 3},
    {"fish7.png", 64, 30, 8},
    {"fish8.png", 85, 80, 5},
    {"fish9.png", 74, 86, 8},
    {"fish10.png", 25, 39, 9},
    {"fish11.png", 53, 40, 9},
}};
inline constexpr StripShape kSubmarineStrip{"submarine.png", 122, 99, 2};
inline constexpr StripShape kDiverStrip{"diver.png", 126, 142, 3};
inline constexpr StripShape kThumbnailStrip{"thumbnails.png", 150, 113, 3};

// What a picture must look like.
struct PictureShape {
    const char* File;
    std::int32_t Width;
    std::int32_t Height;
    bool Transparent;
};

inline constexpr PictureShape kBubblePicture{"bubble.png", 50, 178, true};
inline constexpr PictureShape kBackgroundPictures[3]{
    {"background1.png", 400, 601, false},
    {"background2.png", 600, 400, false},
    {"background3.png", 800, 600, false},
};
inline constexpr PictureShape kScreenshotPicture{"screenshot.png", 150, 113, false};
inline constexpr PictureShape kIconPicture{"icon.png", 32, 32, false};
inline constexpr const char* kBubblesWaveFile = "bubbles.wav";

struct AssetCatalog {
    // The saver's strips. The fifth is spelled with a small "i", as it always has been.
    ImageStrip FImgList1, FImgList2, FImgList3, FImgList4, FimgList5, FImgList6, FImgList7,
        FImgList8, FImgList9, FImgList10, FImgList11;
    ImageStrip SubImgList;
    ImageStrip DiverImgList;

    Picture BubbleImage; // transparent: its white ground lets the scene show through
    Picture BgImage1, BgImage2, BgImage3;

    ImageStrip PrevImgList; // the dialog's thumbnails of the scene over backgrounds 1, 2 and 3
    Picture Screenshot;     // "SCREENSHOT": the preview's picture
    Picture MainIcon;       // "MAINICON"

    std::span<const std::uint8_t> BubblesWave; // "BUBBLES": a complete RIFF WAVE file
    std::span<const std::uint8_t> IconPng;     // icon.png as stored, for the platform's icon

    // One line for each file that was missing or had the wrong size.
    std::vector<std::string> Problems;

    // The strip of fish `number`, 1 to 11.
    const ImageStrip& FishStrip(std::int32_t number) const;
    ImageStrip& FishStrip(std::int32_t number);

    // The built-in background 1, 2 or 3.
    const Picture& Background(std::int32_t index) const;

    // A named wave resource: the bytes of "BUBBLES", or an empty span for any other name.
    std::span<const std::uint8_t> Wave(std::string_view name) const;
};

// Looks up a carried file by name; an empty span when there is none.
using FileSource = std::function<std::span<const std::uint8_t>(std::string_view)>;

// Which files a catalogue holds: all of them, or only the sprites, the bubble and the sound (the
// backgrounds, most of the decoding, are then left empty and decoded one at a time).
enum class CatalogParts { All, Sprites };

// Builds a catalogue from the files that `source` gives.
AssetCatalog LoadAssetCatalog(const FileSource& source, CatalogParts parts = CatalogParts::All);

// The catalogue of the files built into the program, decoded on first use.
const AssetCatalog& EmbeddedAssets();

// The sprites, the bubble and the sound built into the program, decoded on first use: what a
// scene needs besides its one background.
const AssetCatalog& EmbeddedSprites();

// Built-in background 1, 2 or 3, decoded anew (a white picture of its size if it will not load),
// or the one decoded ahead for it, taken once (waiting for its decoding to end).
Picture DecodeBackground(std::int32_t index);

// Decodes built-in background `index` ahead of its need, on the calling thread (another core's),
// for the next DecodeBackground of it; one at a time (nothing is done while another waits to be
// taken). A picture decoded ahead and never asked for stays until the process ends.
void DecodeBackgroundAhead(std::int32_t index);

// The scene's art drawn at twice the design size, for scenes shown larger than designed: the
// thirteen strips, the bubble and the three backgrounds, from the files "2x/fish1.png" and so on,
// each exactly twice its design size (the same frame counts, masks and key colours). The other
// members stay empty. A file that is missing or of the wrong size is listed in Problems and left
// empty, and the scene then draws that picture from its design-size art.
// background names the one built-in background (1 to 3) to decode, 0 none; by default all three.
inline constexpr std::int32_t kAllBackgrounds = -1;
AssetCatalog LoadDoubleSizeArt(const FileSource& source, std::int32_t background = kAllBackgrounds);

// The double-size art built into the program, decoded anew for the caller, with only the one
// background (1 to 3, 0 none) that a scene shows: what a scene needs while it prepares its art for
// a size, and lets go of afterwards.
AssetCatalog DecodeDoubleSizeArt(std::int32_t background);

// The double-size art built into the program, decoded on first use (only a scene shown larger
// than designed asks for it).
const AssetCatalog& EmbeddedDoubleSizeArt();

}
