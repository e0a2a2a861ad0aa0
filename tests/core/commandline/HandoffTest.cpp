// SPDX-License-Identifier: MIT
#include "core/commandline/Handoff.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace fish {
namespace {

// Sends window ids through SketchShownValue and back through ReadSketchShown, from 1 up to the
// largest 32-bit value, and checks that text which is not a plain decimal number in range gives
// nullopt instead of some other window.
TEST(Handoff, TheSketchedWindowGoesThroughTheVariable)
{
    for (const std::uint64_t window :
         {std::uint64_t{0x1e00007}, std::uint64_t{1}, std::uint64_t{0xFFFFFFFF}}) {
        EXPECT_EQ(ReadSketchShown(SketchShownValue(window)), window);
    }
}

TEST(Handoff, ADamagedValueNamesNoWindow)
{
    // The program proper then shows its own first picture.
    for (const char* value : {"", "x", "12x", "-5", " 7", "0x10", "99999999999999999999999"})
        EXPECT_EQ(ReadSketchShown(value), std::nullopt) << '"' << value << '"';
}

}
}
