// SPDX-License-Identifier: MIT
#pragma once

// Moving pictures between the scene's Bitmap and GDI.
//
// A Bitmap's pixels (0xFFRRGGBB, rows top to bottom) are exactly a 32-bit top-down DIB, so GDI
// reads them where they are: DibInfo describes them to SetDIBitsToDevice and StretchDIBits.

#include "core/picture/Bitmap.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace fish::win32 {

// The header that describes the pixels of a width x height Bitmap to GDI.
BITMAPINFO DibInfo(std::int32_t width, std::int32_t height);

// A GDI colour as a Bitmap pixel.
constexpr Pixel PixelOf(COLORREF colour)
{
    return Rgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The embedded picture with this file name (a PNG of assets/), or an empty Bitmap.
Bitmap EmbeddedPicture(std::string_view file);

// The picture scaled to width x height, pixel for pixel from the nearest source pixel, with every
// pixel of its bottom-left pixel's colour (its transparent colour) replaced by `ground`.
Bitmap KeyedOnto(const Bitmap& picture, Pixel ground, std::int32_t width, std::int32_t height);

// A GDI bitmap holding a copy of the picture; the caller deletes it (DeleteObject).
HBITMAP CreateGdiBitmap(const Bitmap& picture);

// Loads a user's picture file, named in the system's code page as the settings hold it: a Windows bitmap (any depth, palette, RLE or bit-field layout), or
// a PNG. nullopt when the file is missing, unreadable, no regular file, larger than 64 MB, slower
// than a second to read, damaged or no picture.
std::optional<Bitmap> LoadCustomPicture(const std::string& path);

}
