// SPDX-License-Identifier: MIT
#include "core/report/Report.h"
#include "core/report/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fish {
namespace {

// Checks the wording of program messages and the result type that carries either a value or a
// reason for failure. Messages go through a table of inputs and exact outputs. Two small functions
// stand for callers that can fail, one returning a number and one nothing, and the tests read
// their results as a caller would: success first, then the value or the error.
TEST(ReportTest, AMessageIsTheProgramsNameThenTheTextOnItsOwnLine)
{
    struct Case {
        const char* program;
        const char* message;
        const char* written;
    };
    // A line end is added only where the text lacks one, and inner line ends stay as they are. An
    // empty text still gives the name, the colon and a full line.
    const Case cases[] = {
        {"fishsaver", "cannot open the X display", "fishsaver: cannot open the X display\n"},
        {"fishsaver", "ends with its own line end\n", "fishsaver: ends with its own line end\n"},
        {"fishsaver", "no display.\nRender frames instead:\n  fishsaver --render DIR\n",
         "fishsaver: no display.\nRender frames instead:\n  fishsaver --render DIR\n"},
        {"fishsaver-display-guard", "not a display mode to restore",
         "fishsaver-display-guard: not a display mode to restore\n"},
        {"fishsaver", "", "fishsaver: \n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMessage(c.program, c.message), c.written) << c.message;
}

Result<int> Half(int n)
{
    // The remainder of a negative odd number is -1, which also counts as true, so those fail as
    // well.
    if (n % 2)
        return Fail(std::to_string(n) + " is odd");
    return n / 2;
}

Result<void> Check(bool good)
{
    if (!good)
        return Fail("not good");
    // With no value to hold, an empty result means success.
    return {};
}

TEST(ResultTest, HoldsTheValueOrTheReason)
{
    const Result<int> half = Half(8);
    ASSERT_TRUE(half);
    EXPECT_EQ(*half, 4);
    const Result<int> odd = Half(7);
    EXPECT_FALSE(odd);
    EXPECT_EQ(odd.Error(), "7 is odd");

    EXPECT_TRUE(Check(true));
    EXPECT_FALSE(Check(false));
    EXPECT_EQ(Check(false).Error(), "not good");

    // A value that can only move goes in and out.
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
    ASSERT_TRUE(owned);
    // The first star reaches the pointer held in the result, the second the number it points to.
    EXPECT_EQ(**owned, 5);
    // Value() has to give access to the held pointer itself, since a unique_ptr cannot be copied
    // out.
    std::unique_ptr<int> taken = std::move(owned.Value());
    EXPECT_EQ(*taken, 5);
}

}
}
