// SPDX-License-Identifier: MIT
#pragma once

// Decoding the program's own PNG files (with stb_image).

#include "core/picture/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fish {

struct RgbaImage {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Rgba; // 4 bytes a pixel, row-major
};

// Decodes PNG bytes into 8-bit RGBA; nullopt when they are no readable PNG.
std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes);

// The image laid over white: alpha 255 keeps a pixel, alpha 0 makes it white.
Bitmap OverWhite(const RgbaImage& image);

}
