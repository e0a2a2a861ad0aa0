// SPDX-License-Identifier: MIT
#pragma once

// Moving pixels between the scene's Bitmap and Qt.

#include "core/picture/Bitmap.h"
#include "core/report/Result.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace fish {

// The bitmap as a QImage that shares its pixels: nothing is copied, so the bitmap must stay
// alive and keep its size while the image is used. The const form gives a read-only image.
QImage WrapBitmap(const Bitmap& bitmap);
QImage WrapBitmap(Bitmap& bitmap);

// A copy of any QImage as a Bitmap. Alpha is dropped: every pixel keeps its stored colour.
Bitmap BitmapFromImage(const QImage& image);

// The largest picture file read, and how long its reading may take.
inline constexpr std::size_t kCustomPictureLimit = 64 * 1024 * 1024;
inline constexpr std::chrono::milliseconds kCustomPictureTimeout{1000};

// Loads a user's picture file (BMP, or any other format Qt reads). Fails, saying why, when the
// file is missing, unreadable, no regular file, larger than kCustomPictureLimit, slower than
// kCustomPictureTimeout, damaged or no picture.
Result<Bitmap> LoadCustomPicture(const std::string& path);

}
