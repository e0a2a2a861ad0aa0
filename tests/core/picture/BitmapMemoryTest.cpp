// SPDX-License-Identifier: MIT
#include "core/picture/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace fish {
namespace {

// Follows one bitmap into a caller's buffer and back out, checking after each step which memory
// holds the pixels. The order matters, as each check builds on the pixels left by the steps before
// it.
TEST(BitmapMemory, WorksInTheCallersMemoryUntilToldOtherwise)
{
    Bitmap b(4, 3);
    b.Set(1, 1, kBlack);
    std::vector<Pixel> outside(12, 0xFF123456u);
    b.UseMemory(outside.data());
    ASSERT_TRUE(b.UsesOutsideMemory());
    // Pixel (1, 1) of a bitmap 4 wide is element 1 * 4 + 1 = 5.
    EXPECT_EQ(outside[5], kBlack) << "the pixels moved into the memory";
    EXPECT_EQ(outside[0], kWhite);

    b.FillRect({2, 0, 2, 1}, Rgb(1, 2, 3));
    EXPECT_EQ(outside[2], Rgb(1, 2, 3)) << "drawing writes into the caller's memory";

    Bitmap copy = b;
    EXPECT_FALSE(copy.UsesOutsideMemory());
    EXPECT_EQ(copy, b);
    copy.Set(0, 0, kBlack);
    EXPECT_EQ(outside[0], kWhite) << "a copy has memory of its own";

    b.SetSize(4, 3);
    EXPECT_TRUE(b.UsesOutsideMemory()) << "the same size stays where it is";
    // Element 5 was black until now, so SetSize whitens the pixels even when it keeps the memory.
    EXPECT_EQ(outside[5], kWhite);

    b.Set(3, 2, kBlack);
    b.OwnMemory();
    EXPECT_FALSE(b.UsesOutsideMemory());
    // Pixel (3, 2) is element 11, which is now 0, so a bitmap still reading this buffer would fail
    // the next check.
    outside.assign(12, 0);
    EXPECT_EQ(b.At(3, 2), kBlack) << "the pixels came back before the memory changed";

    b.UseMemory(outside.data());
    // 5 x 3 needs 15 pixels and the buffer holds only 12.
    b.SetSize(5, 3);
    EXPECT_FALSE(b.UsesOutsideMemory()) << "another size needs memory of its own";
    EXPECT_EQ(b.At(4, 2), kWhite);
}

TEST(BitmapMemory, MovingTakesTheMemoryAlong)
{
    std::vector<Pixel> outside(4, 0);
    Bitmap b(2, 2);
    b.UseMemory(outside.data());
    Bitmap moved = std::move(b);
    EXPECT_TRUE(moved.UsesOutsideMemory());
    // The same address shows that the move handed over the pointer and copied no pixels.
    EXPECT_EQ(moved.Pixels(), outside.data());
    EXPECT_TRUE(b.Empty()); // NOLINT: the moved-from bitmap is empty and usable
    b.SetSize(1, 1);
    EXPECT_FALSE(b.UsesOutsideMemory());
}

// A piece of a larger picture (a display's buffer): the bitmap draws into its own columns of
// each row and nowhere else, and a copy of it is an ordinary picture.
TEST(BitmapMemory, APieceOfALargerPictureDrawsOnlyIntoItsOwnColumns)
{
    constexpr Pixel kOutside = 0xFF123456u;
    constexpr std::int32_t kWidth = 10;
    std::vector<Pixel> buffer(kWidth * 6, kOutside);
    Pixel* corner = buffer.data() + 2 * kWidth + 3; // the piece's top-left corner, at (3, 2)
    Bitmap piece;
    piece.AdoptMemory(corner, 4, 3, kWidth);
    ASSERT_FALSE(piece.Contiguous());
    // The stride is in bytes and spans the whole buffer's row: 10 pixels of 4 bytes, not the
    // piece's own 4 pixels.
    EXPECT_EQ(piece.Stride(), kWidth * 4);

    piece.Fill(kBlack);
    Bitmap source(4, 3);
    // Only the source's row 0 is coloured; rows 1 and 2 stay white, which tells the copied rows
    // apart below.
    source.FillRect({0, 0, 4, 1}, Rgb(9, 9, 9));
    piece.CopyRect(source, {0, 0, 4, 2}, 0, 1); // the source's top two rows onto the piece's last
    // The run starts at x 1 and is 2 long; drawn with an offset of 1 it covers the piece's x 2 and
    // 3, which are buffer columns 5 and 6.
    const std::vector<PixelRun> runs{{0, 1, 2}};
    piece.DrawRuns(source, runs, 1, 0); // two pixels of the source's row 0 at (2, 0)

    auto at = [&](std::int32_t x, std::int32_t y) { return buffer[std::size_t(y * kWidth + x)]; };
    for (std::int32_t y = 0; y < 6; ++y) {
        for (std::int32_t x = 0; x < kWidth; ++x) {
            // The piece is 4 x 3 at (3, 2), so it owns columns 3 to 6 and rows 2 to 4.
            const bool inside = x >= 3 && x < 7 && y >= 2 && y < 5;
            if (!inside) {
                EXPECT_EQ(at(x, y), kOutside) << "outside the piece at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(at(3, 2), kBlack);
    EXPECT_EQ(at(5, 2), Rgb(9, 9, 9)) << "the runs landed in the piece's row 0";
    EXPECT_EQ(at(6, 2), Rgb(9, 9, 9));
    EXPECT_EQ(at(3, 3), Rgb(9, 9, 9)) << "the copy's first row is the piece's second";
    // This is the piece's (3, 2), filled from the source's white row 1.
    EXPECT_EQ(at(6, 4), kWhite);

    Bitmap copy = piece;
    EXPECT_TRUE(copy.Contiguous());
    EXPECT_EQ(copy, piece);
    EXPECT_EQ(copy.At(0, 1), Rgb(9, 9, 9));
    piece.OwnMemory();
    EXPECT_TRUE(piece.Contiguous());
    EXPECT_EQ(piece, copy);
    piece.Fill(kWhite);
    // The black from the first Fill must survive, since OwnMemory cut the tie before the white
    // one.
    EXPECT_EQ(at(3, 2), kBlack) << "in memory of its own it leaves the buffer alone";
}

}
}
