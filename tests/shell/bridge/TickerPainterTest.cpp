/*
 * Follows the ticker text from its ampersands to its pixels: which characters are shown, how wide
 * the message counts, where the letters land in a bitmap, and whether PaintInto and Paint agree.
 * The painting tests call SetMessage first, while MessageWidth and DisplayText take their text as
 * an argument. The fixture brings up the shared QApplication before each test, because Qt's fonts
 * need one.
 */
#include "shell/bridge/TickerPainter.h"

#include "core/scene/FishScene.h"
#include "support/QtApp.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

namespace fish {
namespace {

class TickerPainterTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }
};

TEST_F(TickerPainterTest, AmpersandsShowAsALabelShowsThem)
{
    // A pair of ampersands gives one and a lone one is dropped, so "&&&" is a pair and a leftover
    // and shows "&". The spaces around a dropped ampersand both stay, hence the double space in
    // the first case.
    const std::pair<const char*, const char*> cases[] = {
        {"Fish & Chips", "Fish  Chips"}, {"Fish && Chips", "Fish & Chips"}, {"&&&", "&"},
        {"&", ""}, {"a&", "a"}, {"&&&&", "&&"}, {"&Open", "Open"}, {"no marks", "no marks"},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(TickerPainter::DisplayText(QString::fromUtf8(message)), QString::fromUtf8(shown)) << message;
}

TEST_F(TickerPainterTest, WidthIsThatOfTheTextShownInTheEmbeddedFont)
{
    TickerPainter ticker;
    EXPECT_EQ(QFontInfo(ticker.Font()).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(ticker.Font().pixelSize(), 19);
    const QFontMetrics metrics(ticker.Font());
    // A single "&" takes no width; "&&" takes the width of one "&".
    EXPECT_EQ(ticker.MessageWidth(QStringLiteral("Fish&Chips")), ticker.MessageWidth(QStringLiteral("FishChips")));
    EXPECT_EQ(ticker.MessageWidth(QStringLiteral("&&")), ticker.MessageWidth(QStringLiteral("&&&")));
    EXPECT_NEAR(ticker.MessageWidth(QStringLiteral("&&")), metrics.horizontalAdvance(QStringLiteral("&")), 1);
    EXPECT_NEAR(ticker.MessageWidth(QStringLiteral("Fish&Chips")), metrics.horizontalAdvance(QStringLiteral("FishChips")), 1);
    EXPECT_EQ(ticker.MessageWidth(std::string("&")), 0);
    EXPECT_EQ(ticker.MessageWidth(std::string()), 0);
    // Tabs are expanded, so they take more than a space.
    EXPECT_GT(ticker.MessageWidth(QStringLiteral("a\tb")), ticker.MessageWidth(QStringLiteral("a b")));
    EXPECT_GT(ticker.MessageWidth(std::string("Grüße aus dem Meer")), 100);
}

TEST_F(TickerPainterTest, PaintsTheStripAtTheTickerPosition)
{
    TickerPainter ticker;
    // The ampersand is written; the width that counts leaves it out.
    ticker.SetMessage("MMMM & MMMM");
    const std::int32_t measured = ticker.MessageWidth(std::string("MMMM & MMMM"));
    const std::int32_t width = QFontMetrics(ticker.Font()).horizontalAdvance(QStringLiteral("MMMM & MMMM"));
    // Text painted without its ampersand would end near 50 + measured, short of 50 + width - 5, so
    // the lower bound of width - 4 further down would catch it.
    EXPECT_LT(measured, width - 5);
    Bitmap screen(400, 100);
    screen.Fill(kBlack);
    ticker.PaintInto(screen, 75, 50);

    const Pixel strip = ticker.StripColour().rgb();
    // Solid letter pixels pass; blended ones at a letter's edge may not, so the column checks
    // below leave a few pixels of slack.
    auto yellowish = [](Pixel p) { return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) < 60; };
    int textColumnsFrom = -1;
    int textColumnsTo = -1;
    for (std::int32_t x = 0; x < 400; ++x) {
        EXPECT_EQ(screen.At(x, 74), kBlack) << "above the strip at " << x;
        for (std::int32_t y = 75; y < 100; ++y) {
            const Pixel p = screen.At(x, y);
            if (yellowish(p)) {
                // Columns are scanned from left to right, so the first hit fixes the start and
                // later hits move the end; -1 means no hit yet.
                if (textColumnsFrom < 0)
                    textColumnsFrom = x;
                textColumnsTo = x;
            }
        }
    }
    EXPECT_EQ(screen.At(10, 80), strip);
    EXPECT_EQ(screen.At(399, 99), strip);
    ASSERT_GE(textColumnsFrom, 0) << "no yellow text in the strip";
    EXPECT_GE(textColumnsFrom, 50);
    EXPECT_LE(textColumnsFrom, 53);
    EXPECT_LE(textColumnsTo, 50 + width);
    EXPECT_GE(textColumnsTo, 50 + width - 4);

    // Far left, the text has gone: the strip is plain.
    ticker.PaintInto(screen, 75, -width - 1);
    // Text starting at -width - 1 ends left of column 0. The bitmap still held the earlier
    // letters, so this also shows that painting clears them.
    for (std::int32_t x = 0; x < 400; ++x)
        for (std::int32_t y = 75; y < 100; ++y)
            ASSERT_EQ(screen.At(x, y), strip) << x << "," << y;
}

TEST_F(TickerPainterTest, TheRenderedTextGivesTheSamePixelsAsWritingItEachTime)
{
    TickerPainter ticker;
    const std::string message = "Jolly jellyfish & friends \xE2\x80\x94 g\tq";
    ticker.SetMessage(message);
    const std::int32_t width = ticker.MessageWidth(message);
    // These places leave the text off either side, cut by an edge or in full view; at 399 a single
    // column is left for it.
    for (std::int32_t x : {-width - 30, -width - 1, -width, -37, -1, 0, 3, 250, 399, 400, 460}) {
        QImage copied(400, 60, QImage::Format_RGB32);
        copied.fill(Qt::black);
        // QImage shares its pixels until one copy is written to, so both pictures start out
        // equally black.
        QImage written = copied;
        ticker.PaintInto(copied, 30, x);
        QPainter painter(&written);
        ticker.Paint(painter, 30, 400, x);
        painter.end();
        ASSERT_EQ(copied, written) << "at x = " << x;
    }
}

}
}
