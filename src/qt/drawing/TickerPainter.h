// SPDX-License-Identifier: MIT
#pragma once

// The message strip below the scene: yellow text in the embedded DejaVu Sans, 19 pixels high,
// on a dark sea blue, one strip kTickerStripHeight tall: at the design size. A scene shown at
// another scale gets the strip at that scale with the text laid out at the window's own size
// (19 x scale pixels high), so it is as crisp as at the design size, never a scaled picture.
//
// The message is written as it stands, tabs expanded. The width that decides when the ticker
// starts again is measured as a label measures its caption: a single "&" marks a shortcut letter
// and takes no width, "&&" counts as one "&". So a message with a single "&" starts again a
// little before its tail has left the screen, as it always has. Needs a running QGuiApplication.

#include "core/picture/Bitmap.h"
#include "core/scene/SceneGeometry.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <string>

class QPainter;

namespace fish {

class TickerPainter {
public:
    TickerPainter();

    static QColor StripColour() { return QColor(11, 45, 82); } // dark sea blue
    static QColor TextColour() { return QColor(255, 255, 0); } // yellow

    // The message as a label shows it, the text whose width counts (see above).
    static QString DisplayText(const QString& message);

    // The scale the strip is drawn at (the geometry's; unscaled until set). Set it before the
    // message, or set the message again.
    void SetScale(const SceneGeometry& geometry);
    const SceneGeometry& Scale() const { return geometry_; }

    // The ticker's font at the scale: the embedded DejaVu Sans (a system sans when it cannot be
    // loaded).
    const QFont& Font() const { return font_; }
    // The strip's height in pixels at the scale.
    std::int32_t StripHeight() const { return stripHeight_; }

    // Width in design pixels of the message as a label shows it: measured in the font at the
    // scale and rounded up, so a message counted as gone has wholly left the window.
    std::int32_t MessageWidth(const QString& message) const;
    std::int32_t MessageWidth(const std::string& message) const;

    // Paints the strip (width x StripHeight()) with its top-left corner at (0, top), the
    // message's left edge at tickerX (all in the window's pixels).
    void Paint(QPainter& painter, std::int32_t top, std::int32_t width, std::int32_t tickerX) const;

    // Paints the strip into a QImage or a Bitmap from row `top` down; the rest is clipped. The
    // text is rendered once, when the message is set, and each call copies the part of it that
    // shows: the same pixels as Paint, without laying out glyphs ~90 times a second.
    void PaintInto(QImage& image, std::int32_t top, std::int32_t tickerX) const;
    // The same into rows of 0xFFRRGGBB pixels in memory of any kind (a display's, say), width x
    // height, rows `stride` pixels apart; nothing is allocated.
    void PaintRows(std::uint32_t* pixels, int width, int height, int stride, std::int32_t top,
                   std::int32_t tickerX) const;
    void PaintInto(Bitmap& bitmap, std::int32_t top, std::int32_t tickerX) const;

    // The message the strip writes, as set with SetMessage.
    void SetMessage(const std::string& message);
    const QString& Text() const { return text_; }

private:
    void RenderText();

    SceneGeometry geometry_ = SceneGeometry::Unscaled(800, 600);
    QFont font_;
    std::int32_t stripHeight_ = 0;
    int margin_ = 16; // room for glyphs that reach beyond their advance
    QString text_;
    QImage rendered_; // the strip with the message written from x = margin_, for RGB32 targets
};

}
