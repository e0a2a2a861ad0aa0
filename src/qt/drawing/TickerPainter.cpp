// SPDX-License-Identifier: MIT
#include "qt/drawing/TickerPainter.h"

#include "core/assets/EmbeddedFiles.h"
#include "core/scene/FishScene.h"
#include "qt/drawing/SceneImage.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace fish {

namespace {

// Draws the message strip in two ways: Paint lays the text out through QPainter, while PaintRows
// copies it from rendered_, a strip prepared in advance. SetScale and SetMessage both end in
// RenderText, which rebuilds rendered_ from the font, height, margin and text; the painting calls
// change none of these. Measuring and drawing share these flags, so a measured width fits what is
// drawn.
constexpr int kTextFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs | Qt::TextDontClip;

// The embedded font's family, registered with Qt once per process; empty when it failed.
QString EmbeddedFamily()
{
    static const QString family = [] {
        const std::span<const unsigned char> bytes = FindEmbeddedFile("DejaVuSans.ttf");
        if (bytes.empty())
            return QString();
        const int id = QFontDatabase::addApplicationFontFromData(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        // A failed registration gives the id -1, for which Qt returns an empty list, so the test
        // below covers that case too.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

}

TickerPainter::TickerPainter()
{
    const QString family = EmbeddedFamily();
    font_ =
        family.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont) : QFont(family);
    font_.setPixelSize(19);
    font_.setStyleStrategy(QFont::PreferAntialias);
    stripHeight_ = kTickerStripHeight;
}

void TickerPainter::SetScale(const SceneGeometry& geometry)
{
    geometry_ = geometry;
    // Kept at 1 or more, because QFont rejects a pixel size of 0 and would keep its former one.
    font_.setPixelSize(std::max(geometry.ToWindow(19), 1));
    stripHeight_ = geometry.LengthToWindow(kTickerStripHeight);
    margin_ = std::max(geometry.ToWindow(16), 16);
    // Comes last, since it draws with the font, height and margin set above.
    RenderText();
}

QString TickerPainter::DisplayText(const QString& message)
{
    QString shown;
    shown.reserve(message.size());
    // "A&B" gives "AB", "A&&B" gives "A&B", and a single "&" at the end is dropped. The extra step
    // past the second "&" of a pair makes "&&&&" come out as "&&".
    for (qsizetype i = 0; i < message.size(); ++i) {
        if (message[i] != u'&') {
            shown += message[i];
        } else if (i + 1 < message.size() && message[i + 1] == u'&') {
            shown += u'&';
            ++i;
        }
    }
    return shown;
}

std::int32_t TickerPainter::MessageWidth(const QString& message) const
{
    const QString shown = DisplayText(message);
    if (shown.isEmpty())
        return 0;
    return geometry_.ToDesignCeil(QFontMetrics(font_).size(kTextFlags, shown).width());
}

std::int32_t TickerPainter::MessageWidth(const std::string& message) const
{
    return MessageWidth(QString::fromStdString(message));
}

void TickerPainter::SetMessage(const std::string& message)
{
    // The message is written as it stands, ampersands included; only its width follows the
    // label's rule, so a message with a single "&" starts again a little before its last
    // letters have quite left the screen.
    text_ = QString::fromStdString(message);
    RenderText();
}

void TickerPainter::RenderText()
{
    rendered_ = QImage();
    if (text_.isEmpty())
        return;
    // A margin on each side: text 200 pixels wide with a margin of 16 needs 232 columns and starts
    // at column 16.
    const int width = QFontMetrics(font_).size(kTextFlags, text_).width() + 2 * margin_;
    rendered_ = QImage(width, stripHeight_, QImage::Format_RGB32);
    QPainter painter(&rendered_);
    Paint(painter, 0, width, margin_);
}

void TickerPainter::Paint(QPainter& painter, std::int32_t top, std::int32_t width,
                          std::int32_t tickerX) const
{
    const QRect strip(0, top, width, stripHeight_);
    painter.save();
    painter.setClipRect(strip);
    painter.fillRect(strip, StripColour());
    painter.setFont(font_);
    painter.setPen(TextColour());
    // The rectangle is one pixel wide because it only anchors the text's left edge;
    // Qt::TextDontClip lets the text run past it, and the clip set above holds it within the
    // strip.
    painter.drawText(QRect(tickerX, top, 1, stripHeight_), kTextFlags, text_);
    painter.restore();
}

void TickerPainter::PaintInto(QImage& image, std::int32_t top, std::int32_t tickerX) const
{
    // PaintRows writes raw 32-bit pixels, so another format has to go through QPainter, as does a
    // strip without rendered text.
    if (image.format() != QImage::Format_RGB32 || rendered_.isNull()) {
        QPainter painter(&image);
        Paint(painter, top, image.width(), tickerX);
        return;
    }
    PaintRows(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
              int(image.bytesPerLine() / 4), top, tickerX);
}

void TickerPainter::PaintRows(std::uint32_t* pixels, int width, int height, int stride,
                              std::int32_t top, std::int32_t tickerX) const
{
    const QRgb strip = StripColour().rgb();
    // Without text the strip is its colour alone.
    const std::int64_t from = std::int64_t(tickerX) - margin_; // where rendered_ column 0 lands
    const std::int64_t textWidth = rendered_.isNull() ? 0 : rendered_.width();
    for (int row = 0; row < stripHeight_; ++row) {
        const int y = top + row;
        // The strip may start above the target or reach below it; such rows are skipped.
        if (y < 0 || y >= height)
            continue;
        QRgb* out = pixels + std::size_t(y) * std::size_t(stride);
        // Window columns left to right - 1 show rendered text. With tickerX -50, margin 16, 232
        // rendered columns and a width of 800, from is -66, left 0 and right 166, so rendered
        // columns 66 to 231 land in 0 to 165. The sums are 64-bit so that an extreme tickerX
        // cannot overflow them.
        const std::int64_t left = std::max<std::int64_t>(0, from);
        const std::int64_t right = std::min<std::int64_t>(width, from + textWidth);
        // For text wholly beyond the right edge, left exceeds width; the clamp lets this fill
        // cover the row and leaves the last fill empty. Beyond the left edge, the last fill covers
        // the row instead.
        std::fill(out, out + std::clamp<std::int64_t>(left, 0, width), strip);
        if (right > left) {
            const auto* in = reinterpret_cast<const QRgb*>(rendered_.constScanLine(row));
            std::copy(in + (left - from), in + (right - from), out + left);
        }
        std::fill(out + std::clamp<std::int64_t>(std::max(left, right), 0, width), out + width,
                  strip);
    }
}

void TickerPainter::PaintInto(Bitmap& bitmap, std::int32_t top, std::int32_t tickerX) const
{
    // The image shares the bitmap's pixels, so what is painted lands in the bitmap without copying
    // back.
    QImage image = WrapBitmap(bitmap);
    PaintInto(image, top, tickerX);
}

}
