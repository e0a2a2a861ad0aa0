// SPDX-License-Identifier: MIT
#include "core/picture/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace fish {
namespace {

TEST(BitmapMemory, WorksInTheCallersMemoryUntilToldOtherwise)
{
    Bitmap b(4, 3);
    b.Set(1, 1, kBlack);
    std::vector<Pixel> outside(12, 0xFF123456u);
    b.UseMemory(outside.data());
    ASSERT_TRUE(b.UsesOutsideMemory());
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
    EXPECT_EQ(outside[5], kWhite);

    b.Set(3, 2, kBlack);
    b.OwnMemory();
    EXPECT_FALSE(b.UsesOutsideMemory());
    outside.assign(12, 0);
    EXPECT_EQ(b.At(3, 2), kBlack) << "the pixels came back before the memory changed";

    b.UseMemory(outside.data());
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
    EXPECT_EQ(moved.Pixels(), outside.data());
    EXPECT_TRUE(b.Empty()); // NOLINT: the moved-from bitmap is empty and usable
    b.SetSize(1, 1);
    EXPECT_FALSE(b.UsesOutsideMemory());
}

}
}
