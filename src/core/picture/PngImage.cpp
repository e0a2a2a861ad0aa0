// SPDX-License-Identifier: MIT
#include "core/picture/PngImage.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

#include <climits>
#include <memory>

namespace fish {

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes)
{
    // stb_image takes the length as an int, so a longer span would not survive the cast below.
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX))
        return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks stb_image for four channels whatever the file holds, so `channels` only
    // receives the file's own count. The owner frees the buffer on every way out, even if the copy
    // below throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels || width <= 0 || height <= 0)
        return std::nullopt;
    RgbaImage image;
    image.Width = width;
    image.Height = height;
    image.Rgba.assign(pixels.get(), pixels.get() + std::size_t(width) * height * 4);
    return image;
}

Bitmap OverWhite(const RgbaImage& image)
{
    Bitmap bitmap(image.Width, image.Height);
    Pixel* out = bitmap.Pixels();
    const std::size_t count = std::size_t(bitmap.Width()) * bitmap.Height();
    for (std::size_t i = 0; i < count && 4 * i + 3 < image.Rgba.size(); ++i) {
        const std::uint8_t* p = &image.Rgba[4 * i];
        const unsigned a = p[3];
        // Adding 127 before the division rounds to nearest: c = 101 with a = 128 sums to 45313,
        // about 177.7 times 255, and gives 178.
        auto mix = [a](unsigned c) {
            return std::uint8_t((c * a + 255u * (255u - a) + 127u) / 255u);
        };
        out[i] = Rgb(mix(p[0]), mix(p[1]), mix(p[2]));
    }
    return bitmap;
}

}
