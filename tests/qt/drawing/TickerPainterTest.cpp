// SPDX-License-Identifier: MIT
#include "qt/drawing/TickerPainter.h"

#include "core/scene/FishScene.h"
#include "support/QtApp.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace fish {
namespace {

// Checks the message ticker: how ampersands are treated, how wide a message counts, and which
// pixels the strip and its text cover. Widths come from the ticker's own font, and painting is
// judged by reading pixels back from a bitmap. One test compares PaintInto, which works on a
// bitmap, with Paint, which writes through a QPainter. The last one repeats measuring and painting
// with the scale of a larger window.
class TickerPainterTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }
};

TEST_F(TickerPainterTest, AmpersandsShowAsALabelShowsThem)
{
    // A single "&" is dropped, and a pair leaves one. In "&&&" the first two give "&" and the
    // third, with nothing after it, vanishes. In "Fish & Chips" the blanks on both sides stay,
    // hence the double space.
    const std::pair<const char*, const char*> cases[] = {
        {"Fish & Chips", "Fish  Chips"},
        {"Fish && Chips", "Fish & Chips"},
        {"&&&", "&"},
        {"&", ""},
        {"a&", "a"},
        {"&&&&", "&&"},
        {"&Open", "Open"},
        {"no marks", "no marks"},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(TickerPainter::DisplayText(QString::fromUtf8(message)), QString::fromUtf8(shown))
            << message;
}

TEST_F(TickerPainterTest, WidthIsThatOfTheTextShownInTheEmbeddedFont)
{
    TickerPainter ticker;
    EXPECT_EQ(QFontInfo(ticker.Font()).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(ticker.Font().pixelSize(), 19);
    const QFontMetrics metrics(ticker.Font());
    // A single "&" takes no width; "&&" takes the width of one "&".
    EXPECT_EQ(ticker.MessageWidth(QStringLiteral("Fish&Chips")),
              ticker.MessageWidth(QStringLiteral("FishChips")));
    EXPECT_EQ(ticker.MessageWidth(QStringLiteral("&&")),
              ticker.MessageWidth(QStringLiteral("&&&")));
    // The measured width and the font metrics may round differently, so a difference of one pixel
    // is allowed.
    EXPECT_NEAR(ticker.MessageWidth(QStringLiteral("&&")),
                metrics.horizontalAdvance(QStringLiteral("&")), 1);
    EXPECT_NEAR(ticker.MessageWidth(QStringLiteral("Fish&Chips")),
                metrics.horizontalAdvance(QStringLiteral("FishChips")), 1);
    EXPECT_EQ(ticker.MessageWidth(std::string("&")), 0);
    EXPECT_EQ(ticker.MessageWidth(std::string()), 0);
    // Tabs are expanded, so they take more than a space.
    EXPECT_GT(ticker.MessageWidth(QStringLiteral("a\tb")),
              ticker.MessageWidth(QStringLiteral("a b")));
    EXPECT_GT(ticker.MessageWidth(std::string("Grüße aus dem Meer")), 100);
}

TEST_F(TickerPainterTest, PaintsTheStripAtTheTickerPosition)
{
    TickerPainter ticker;
    // The ampersand is written; the width that counts leaves it out.
    ticker.SetMessage("MMMM & MMMM");
    const std::int32_t measured = ticker.MessageWidth(std::string("MMMM & MMMM"));
    const std::int32_t width =
        QFontMetrics(ticker.Font()).horizontalAdvance(QStringLiteral("MMMM & MMMM"));
    // The text is drawn with its "&" but measured without it, so the drawn text is clearly wider.
    // The checks on the text's right edge therefore use `width` and not `measured`.
    EXPECT_LT(measured, width - 5);
    Bitmap screen(400, 100);
    screen.Fill(kBlack);
    ticker.PaintInto(screen, 75, 50);

    const Pixel strip = ticker.StripColour().rgb();
    // Smoothed letter edges blend into the strip's colour, so only strongly yellow pixels count as
    // text.
    auto yellowish = [](Pixel p) {
        return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 60;
    };
    // -1 means that no text column has been found yet.
    int textColumnsFrom = -1;
    int textColumnsTo = -1;
    for (std::int32_t x = 0; x < 400; ++x) {
        EXPECT_EQ(screen.At(x, 74), kBlack) << "above the strip at " << x;
        // The bitmap has 100 rows and the strip starts at 75, so it fills the last 25.
        for (std::int32_t y = 75; y < 100; ++y) {
            const Pixel p = screen.At(x, y);
            if (yellowish(p)) {
                if (textColumnsFrom < 0)
                    textColumnsFrom = x;
                textColumnsTo = x;
            }
        }
    }
    EXPECT_EQ(screen.At(10, 80), strip);
    EXPECT_EQ(screen.At(399, 99), strip);
    ASSERT_GE(textColumnsFrom, 0) << "no yellow text in the strip";
    // The first letter does not begin exactly at its origin, and blended edge pixels are not
    // counted. That is why the text may start up to 3 columns late and end up to 4 early.
    EXPECT_GE(textColumnsFrom, 50);
    EXPECT_LE(textColumnsFrom, 53);
    EXPECT_LE(textColumnsTo, 50 + width);
    EXPECT_GE(textColumnsTo, 50 + width - 4);

    // Far left, the text has gone: the strip is plain.
    ticker.PaintInto(screen, 75, -width - 1);
    for (std::int32_t x = 0; x < 400; ++x)
        for (std::int32_t y = 75; y < 100; ++y)
            ASSERT_EQ(screen.At(x, y), strip) << x << "," << y;
}

TEST_F(TickerPainterTest, TheRenderedTextGivesTheSamePixelsAsWritingItEachTime)
{
    TickerPainter ticker;
    // Combines what could make the two ways differ: an ampersand, a tab, a character of several
    // bytes and letters that reach below the line.
    const std::string message = "Jolly jellyfish & friends \xE2\x80\x94 g\tq";
    ticker.SetMessage(message);
    const std::int32_t width = ticker.MessageWidth(message);
    // The positions cover text well off to the left, cut by the left edge, wholly inside, and cut
    // by the right edge. In a picture 400 wide, 399 leaves one column for the text and 400 leaves
    // none.
    for (std::int32_t x : {-width - 30, -width - 1, -width, -37, -1, 0, 3, 250, 399, 400, 460}) {
        QImage copied(400, 60, QImage::Format_RGB32);
        copied.fill(Qt::black);
        QImage written = copied;
        ticker.PaintInto(copied, 30, x);
        QPainter painter(&written);
        ticker.Paint(painter, 30, 400, x);
        // Painting must be finished before the image is compared.
        painter.end();
        ASSERT_EQ(copied, written) << "at x = " << x;
    }
}

// The box of the yellow text in rows [top, top + rows) of a picture.
struct TextBox {
    // The box starts inside out, so the first pixel found sets all four sides. If none is found,
    // Width() is negative, and the checks for a width above 0 catch that.
    std::int32_t left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    // Both edges belong to the box, hence the 1 added here and in Height().
    std::int32_t Width() const { return right - left + 1; }
    std::int32_t Height() const { return bottom - top + 1; }
};

TextBox YellowBox(const Bitmap& picture, std::int32_t top, std::int32_t rows)
{
    TextBox box;
    for (std::int32_t y = top; y < top + rows; ++y) {
        for (std::int32_t x = 0; x < picture.Width(); ++x) {
            const Pixel p = picture.At(x, y);
            // The same threshold for yellow as in the strip test above.
            if (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 60) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

TEST_F(TickerPainterTest, AtAScaleTheTextIsLaidOutAtTheWindowsSize)
{
    // The same message at scale 1 and at 1.8 (a 1920 x 1080 window): the strip is 45 rows, the
    // letters are set 1.8 times as large (not a scaled picture: the font's own size), and the
    // width that decides the restart, in design pixels, covers the text as drawn.
    const std::string message = "Hello from the reef";
    TickerPainter unit;
    unit.SetMessage(message);
    TickerPainter scaled;
    const SceneGeometry g = FitScene(1920, 1080);
    scaled.SetScale(g);
    scaled.SetMessage(message);
    EXPECT_EQ(scaled.StripHeight(), 45);
    // 19 times 1.8 is 34.2, which gives 34 whole pixels.
    EXPECT_EQ(scaled.Font().pixelSize(), 34);
    EXPECT_EQ(unit.StripHeight(), kTickerStripHeight);
    EXPECT_EQ(unit.Font().pixelSize(), 19);

    Bitmap small(400, 30), large(800, 60);
    small.Fill(kBlack);
    large.Fill(kBlack);
    // The same design position 10 is used for both, converted to window pixels for the scaled
    // ticker.
    unit.PaintInto(small, 2, 10);
    scaled.PaintInto(large, 3, g.ToWindow(10));
    const TextBox a = YellowBox(small, 2, kTickerStripHeight);
    const TextBox b = YellowBox(large, 3, 45);
    ASSERT_GT(a.Width(), 0);
    ASSERT_GT(b.Width(), 0);
    // Whole-pixel font sizes and smoothed edges keep the ratio from being exact, and the few rows
    // of the height need the wider tolerance.
    EXPECT_NEAR(double(b.Height()) / a.Height(), 1.8, 0.2);
    EXPECT_NEAR(double(b.Width()) / a.Width(), 1.8, 0.1);
    EXPECT_EQ(large.At(0, 2), kBlack) << "the strip starts at its top row";
    EXPECT_EQ(large.At(0, 3), TickerPainter::StripColour().rgb());
    // Starting at row 3, the 45 rows end at 47.
    EXPECT_EQ(large.At(0, 47), TickerPainter::StripColour().rgb());
    EXPECT_EQ(large.At(0, 48), kBlack) << "and is 45 rows";

    const std::int32_t drawnWidth =
        QFontMetrics(scaled.Font()).horizontalAdvance(QString::fromStdString(message));
    // The width is kept in whole design pixels, each worth 1.8 window pixels here. Converted back
    // it must not fall short of the drawn text, or the message would restart while its end still
    // shows; rounding may add up to 2.
    EXPECT_GE(g.ToWindow(scaled.MessageWidth(message)), drawnWidth);
    EXPECT_LE(g.ToWindow(scaled.MessageWidth(message)), drawnWidth + 2);

    // Small windows get a small strip and small letters, never none.
    TickerPainter tiny;
    tiny.SetScale(FitScene(320, 240));
    // The strip shrinks from 25 rows to 10, a factor of 0.4, and the letters follow: 19 times 0.4
    // is 7.6, rounded to 8.
    EXPECT_EQ(tiny.StripHeight(), 10);
    EXPECT_EQ(tiny.Font().pixelSize(), 8);
}
}
}
