// SPDX-License-Identifier: MIT
#include "core/settings/ProfileInteger.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// Feeds a table of texts to the integer parser, one test per row, and then checks the variant that
// takes a default. A row without an expected number means the text must be refused.
struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case to
// be used for naming a failing row.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << "'" << c.text << "'";
}

class ProfileIntegerTest : public ::testing::TestWithParam<Case> {};

TEST_P(ProfileIntegerTest, ReadsExactlyTheAcceptedForms)
{
    EXPECT_EQ(ParseProfileInteger(GetParam().text), GetParam().expected)
        << "text: '" << GetParam().text << "'";
}

// Hexadecimal text is judged by its 32 bits, not by its number of digits: $80000000 gives
// INT32_MIN, though decimal 2147483648 is refused, and twelve digits pass when the value is 1.
// Leading spaces are skipped, a leading tab is not.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileIntegerTest,
    ::testing::Values(
        // Decimal, with and without sign, leading zeros and leading blanks.
        Case{"2", 2}, Case{"0", 0}, Case{"300", 300}, Case{"-3", -3}, Case{"+7", 7}, Case{"007", 7},
        Case{"   42", 42}, Case{"-0", 0}, Case{"2147483647", 2147483647},
        Case{"-2147483648", INT32_MIN}, Case{"2147483648", std::nullopt},
        Case{"-2147483649", std::nullopt}, Case{"99999999999999999999", std::nullopt},
        // Hexadecimal forms, as a 32-bit pattern.
        Case{"0x0A", 10}, Case{"$a", 10}, Case{"x0a", 10}, Case{"X1F", 31}, Case{"0XfF", 255},
        Case{"$FFFFFFFF", -1}, Case{"$80000000", INT32_MIN}, Case{"$000000000001", 1},
        Case{"$100000000", std::nullopt}, Case{"$", std::nullopt}, Case{"0x", std::nullopt},
        Case{"$g", std::nullopt},
        // After a sign only decimal digits.
        Case{"-$5", std::nullopt}, Case{"+0x5", std::nullopt}, Case{"-", std::nullopt},
        Case{"+", std::nullopt},
        // Nothing may follow, nothing empty.
        Case{"12abc", std::nullopt}, Case{"7x", std::nullopt}, Case{"7 ", std::nullopt},
        Case{"", std::nullopt}, Case{"   ", std::nullopt}, Case{"1.5", std::nullopt},
        Case{"false", std::nullopt}, Case{"00x5", std::nullopt}, Case{"\t5", std::nullopt}));

TEST(ProfileIntegerOr, GivesTheDefaultForEveryFailure)
{
    // The last call shows that a readable number wins over the default.
    EXPECT_EQ(ProfileIntegerOr("abc", 2), 2);
    EXPECT_EQ(ProfileIntegerOr("", -9), -9);
    EXPECT_EQ(ProfileIntegerOr("5", 2), 5);
}

}
}
