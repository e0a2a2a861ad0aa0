#pragma once

// Moving pixels between the scene's Bitmap and Qt.

#include "core/scene/Bitmap.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace fish {

// The bitmap as a QImage that shares its pixels: nothing is copied, so the bitmap must stay
// alive and keep its size while the image is used. The const form gives a read-only image.
QImage WrapBitmap(const Bitmap& bitmap);
QImage WrapBitmap(Bitmap& bitmap);

// A copy of any QImage as a Bitmap. Alpha is dropped: every pixel keeps its stored colour.
Bitmap BitmapFromImage(const QImage& image);

// Loads a user's picture file (BMP, or any other format Qt reads). nullopt when the file is
// missing, unreadable, damaged or no picture.
std::optional<Bitmap> LoadCustomPicture(const std::string& path);

}
