// SPDX-License-Identifier: MIT
#include "x11/modes/CrtcSnapshot.h"

#include <gtest/gtest.h>

namespace fish::x11 {
namespace {

TEST(CrtcSnapshot, CrossesAsArgumentsUnchanged)
{
    // The first two values are written in hexadecimal here but cross in decimal: 0x3e becomes "62"
    // and 0x62 becomes "98".
    const CrtcSnapshot snapshot{0x3e, 0x62, 1024, 768, 270, 203};
    const std::vector<std::string> arguments = SnapshotArguments(snapshot);
    EXPECT_EQ(arguments, (std::vector<std::string>{"62", "98", "1024", "768", "270", "203"}));
    EXPECT_EQ(ParseSnapshotArguments(arguments), snapshot);
}

TEST(CrtcSnapshot, AnythingElseIsNotASnapshot)
{
    // Each row breaks the valid list in one place: five or seven values, trailing letters, an
    // empty value, a leading space, a zero among the first three, a minus sign, or a number too
    // large for 32 bits.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"62", "98", "1024", "768", "270"},
        {"62", "98", "1024", "768", "270", "203", "1"},
        {"62", "98", "1024", "768", "270", "x"},
        {"62", "98", "1024", "768", "270", "203abc"},
        {"62", "98", "1024", "768", "270", ""},
        {"62", "98", " 1024", "768", "270", "203"},
        {"0", "98", "1024", "768", "270", "203"},
        {"62", "0", "1024", "768", "270", "203"},
        {"62", "98", "0", "768", "270", "203"},
        {"62", "98", "1024", "-768", "270", "203"},
        {"62", "98", "1024", "768", "-1", "203"},
        {"62", "98", "99999999999", "768", "270", "203"},
        {"-62", "98", "1024", "768", "270", "203"},
    };
    for (const auto& arguments : cases) {
        // The brackets make an empty value or a stray space visible in a failure message, as in
        // "[98][ 1024]".
        std::string shown;
        for (const std::string& a : arguments)
            shown += "[" + a + "]";
        EXPECT_EQ(ParseSnapshotArguments(arguments), std::nullopt) << shown;
    }
}

}
}
