// SPDX-License-Identifier: MIT
#include "qt/config/Glyph.h"

#include "support/QtApp.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// Checks how a picture's bottom-left colour is made transparent, that the embedded dialog pictures
// can be found and suit that treatment, and how a picture is scaled to a pixmap for a given pixel
// ratio. The first test uses a tiny picture of its own, and the second sends the embedded ones
// through the same function. The last test makes pixmaps, so it first sets up the application
// object.
TEST(Glyph, TheBottomLeftColourBecomesTransparentAndNothingElse)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    // One step of red away from the key, so a match with any tolerance would wrongly clear this
    // pixel.
    const QRgb nearMagenta = qRgb(254, 0, 255);
    picture.setPixel(0, 0, qRgb(10, 20, 30));
    picture.setPixel(1, 0, magenta);
    picture.setPixel(2, 0, nearMagenta);
    picture.setPixel(0, 1, magenta); // the bottom-left pixel names the key
    picture.setPixel(1, 1, qRgb(0, 0, 0));
    picture.setPixel(2, 1, magenta);

    const QImage glyph = WithCornerColourTransparent(picture);
    ASSERT_EQ(glyph.size(), picture.size());
    EXPECT_EQ(qAlpha(glyph.pixel(0, 1)), 0);
    EXPECT_EQ(qAlpha(glyph.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(glyph.pixel(2, 1)), 0);
    EXPECT_EQ(glyph.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(glyph.pixel(2, 0), nearMagenta);
    EXPECT_EQ(glyph.pixel(1, 1), qRgb(0, 0, 0));

    // A null image has no corner pixel to read; it must come back null.
    EXPECT_TRUE(WithCornerColourTransparent(QImage()).isNull());
}

TEST(Glyph, TheDialogsPicturesAreCarried)
{
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {
        {"speedscale.png", {170, 16}}, {"folder.png", {13, 13}}, {"donate.png", {238, 94}}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const QImage image = EmbeddedImage(p.name);
        EXPECT_EQ(image.size(), p.size);
        // Each has a see-through ground and something to show on it.
        const QImage glyph = WithCornerColourTransparent(image);
        int clear = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                clear += qAlpha(glyph.pixel(x, y)) == 0;
        EXPECT_GT(clear, 0);
        EXPECT_LT(clear, glyph.width() * glyph.height());
    }
    EXPECT_TRUE(EmbeddedImage("no-such-picture.png").isNull());
}

TEST(Glyph, ScaledPixmapsAreSharpOnDenseScreens)
{
    test::EnsureApplication();
    QImage picture(170, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    const QPixmap plain = ScaledPixmap(picture, {353, 17}, 1.0);
    EXPECT_EQ(plain.size(), QSize(353, 17));
    // At ratio 2.0 the pixmap holds 706 x 34 real pixels, twice 353 x 17, yet still takes up 353 x
    // 17 in layout.
    const QPixmap dense = ScaledPixmap(picture, {353, 17}, 2.0);
    EXPECT_EQ(dense.size(), QSize(706, 34));
    EXPECT_EQ(dense.deviceIndependentSize().toSize(), QSize(353, 17));
}

}
}
