// SPDX-License-Identifier: MIT
#pragma once

// The dialog's pictures: decoded from the files the program carries, with their transparent colour.

#include <QImage>
#include <QPixmap>
#include <QSize>

#include <string_view>

namespace fish {

// The embedded picture with this file name, or a null image when the program carries none.
QImage EmbeddedImage(std::string_view name);

// The picture with every pixel of its bottom-left pixel's colour made transparent.
QImage WithCornerColourTransparent(const QImage& picture);

// The picture scaled smoothly to size (in device-independent pixels) for a screen whose device
// pixel ratio is ratio, so it stays sharp on dense screens.
QPixmap ScaledPixmap(const QImage& picture, QSize size, qreal ratio);

}
