#pragma once

// The message strip below the scene: yellow text in the embedded DejaVu Sans, 19 pixels high,
// on a dark sea blue, one strip kTickerStripHeight tall.
//
// The message is written as it stands, tabs expanded. The width that decides when the ticker
// starts again is measured as a label measures its caption: a single "&" marks a shortcut letter
// and takes no width, "&&" counts as one "&". So a message with a single "&" starts again a
// little before its tail has left the screen, as it always has. Needs a running QGuiApplication.

#include "core/picture/Bitmap.h"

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

    static QColor StripColour() { return QColor(11, 45, 82); }  // dark sea blue
    static QColor TextColour() { return QColor(255, 255, 0); }  // yellow

    // The message as a label shows it, the text whose width counts (see above).
    static QString DisplayText(const QString& message);

    // The ticker's font: the embedded DejaVu Sans (a system sans when it cannot be loaded).
    const QFont& Font() const { return font_; }

    // Width in pixels of the message as a label shows it.
    std::int32_t MessageWidth(const QString& message) const;
    std::int32_t MessageWidth(const std::string& message) const;

    // Paints the strip (width x kTickerStripHeight) with its top-left corner at (0, top), the
    // message's left edge at tickerX.
    void Paint(QPainter& painter, std::int32_t top, std::int32_t width, std::int32_t tickerX) const;

    // Paints the strip into a QImage or a Bitmap from row `top` down; the rest is clipped. The
    // text is rendered once, when the message is set, and each call copies the part of it that
    // shows: the same pixels as Paint, without laying out glyphs ~90 times a second.
    void PaintInto(QImage& image, std::int32_t top, std::int32_t tickerX) const;
    void PaintInto(Bitmap& bitmap, std::int32_t top, std::int32_t tickerX) const;

    // The message the strip writes, as set with SetMessage.
    void SetMessage(const std::string& message);
    const QString& Text() const { return text_; }

private:
    void RenderText();

    QFont font_;
    QString text_;
    QImage rendered_;  // the strip with the message written from x = kMargin, for RGB32 targets
    static constexpr int kMargin = 16; // room for glyphs that reach beyond their advance
};

}
