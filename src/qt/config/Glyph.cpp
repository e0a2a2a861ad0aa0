// SPDX-License-Identifier: MIT
#include "qt/config/Glyph.h"

#include "core/assets/EmbeddedFiles.h"

#include <cmath>

namespace fish {

// Turns an embedded file into a pixmap in steps that callers chain: decode, clear the ground
// colour, scale. A null picture comes out of each later step as null, so a missing file ends as an
// empty pixmap rather than an error.
QImage EmbeddedImage(std::string_view name)
{
    const auto bytes = FindEmbeddedFile(name);
    if (bytes.empty())
        return {};
    return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
}

QImage WithCornerColourTransparent(const QImage& picture)
{
    if (picture.isNull())
        return {};
    // Premultiplied, so that smooth scaling blends the edges against nothing rather than black.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Copied before the loop, which clears this very pixel too. Only exact matches go; near shades
    // stay.
    const QRgb key = reinterpret_cast<const QRgb*>(out.constScanLine(out.height() - 1))[0];
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (row[x] == key)
                row[x] = 0;
        }
    }
    return out;
}

QPixmap ScaledPixmap(const QImage& picture, QSize size, qreal ratio)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    // A 16 by 16 size at ratio 1.5 gives 24 by 24 device pixels; the ratio set on the pixmap below
    // makes it show as 16 by 16 again.
    const QSize device(static_cast<int>(std::lround(size.width() * ratio)),
                       static_cast<int>(std::lround(size.height() * ratio)));
    QImage scaled = picture.size() == device
                        ? picture
                        : picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(std::move(scaled));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}
