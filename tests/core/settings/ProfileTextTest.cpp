// SPDX-License-Identifier: MIT
#include "core/settings/ProfileText.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// The header and one of the keys are stored in a different case from the lookup, so a hit shows
// that both comparisons ignore case. A missing key and a missing section both give nullopt, which
// stays distinct from the empty string of a key that is present without a value.
TEST(FindProfileValue, MatchesSectionAndKeyWithoutRegardToCase)
{
    const std::string text = "[SETTINGS]\nspeed=5\nEnable sound=0\n";
    EXPECT_EQ(FindProfileValue(text, "Settings", "Speed"), "5");
    EXPECT_EQ(FindProfileValue(text, "Settings", "Enable Sound"), "0");
    EXPECT_EQ(FindProfileValue(text, "Settings", "Show diver"), std::nullopt);
    EXPECT_EQ(FindProfileValue(text, "Other", "Speed"), std::nullopt);
}

TEST(FindProfileValue, FollowsTheUsualProfileConventions)
{
    // [Other] comes first with its own Speed, so a search that ignored sections would answer 9.
    // Blanks around the header name, the key and the value are dropped along with the \r, which
    // turns "  Speed =  4  \r" into 4.
    const std::string text =
        "; a comment\n"
        "[Other]\nSpeed=9\n"
        "\r\n[ Settings ]\r\n"
        "  Speed =  4  \r\n"
        "Message=\"  quoted  \"\r\n"
        "Speed=6\r\n"
        "#Background=2\r\n"
        "[Settings]\nBackground=1\n";
    EXPECT_EQ(FindProfileValue(text, "Settings", "Speed"), "4"); // first one counts
    // The quotes come off after the outer trim, so the blanks inside them survive.
    EXPECT_EQ(FindProfileValue(text, "Settings", "Message"), "  quoted  ");
    EXPECT_EQ(FindProfileValue(text, "Settings", "Background"),
              std::nullopt); // only the first section
    EXPECT_EQ(FindProfileValue("[Settings]\nMessage=\n", "Settings", "Message"), "");
}

TEST(FindProfileValue, CutsLongValuesAfter2047Bytes)
{
    const std::string text = "[Settings]\nMessage=" + std::string(3000, 'm') + "\n";
    EXPECT_EQ(FindProfileValue(text, "Settings", "Message"), std::string(2047, 'm'));

    // A multi-byte character that would be split by the cut is left out whole.
    const std::string utf8 =
        "[Settings]\nMessage=" + std::string(2046, 'm') + "\xC3\xA9" + "tail\n";
    // The two bytes of \xC3\xA9 are bytes 2047 and 2048 of the value. A plain cut at 2047 would
    // keep only the first of them, so the result ends one byte short of the limit.
    EXPECT_EQ(FindProfileValue(utf8, "Settings", "Message"), std::string(2046, 'm'));
}

TEST(SetProfileValue, ReplacesOnlyItsOwnKeyAndKeepsEverythingElse)
{
    const std::string text =
        "; mine\n[Other]\nSpeed=9\n\n[settings]\nspeed=1\nMessage=hi\n\n[Last]\nx=1\n";
    // The header keeps its own spelling, [settings], while the key line is rewritten with the
    // caller's: speed=1 becomes Speed=7. The Speed under [Other] stays 9.
    EXPECT_EQ(SetProfileValue(text, "Settings", "Speed", "7"),
              "; mine\n[Other]\nSpeed=9\n\n[settings]\nSpeed=7\nMessage=hi\n\n[Last]\nx=1\n");
}

TEST(SetProfileValue, AddsMissingKeysAndSections)
{
    EXPECT_EQ(SetProfileValue("", "Settings", "Speed", "2"), "[Settings]\nSpeed=2\n");
    // A new key goes after the last entry of its section and before the blank line, so the gap
    // ahead of [Other] is kept.
    EXPECT_EQ(SetProfileValue("[Settings]\nSpeed=2\n\n[Other]\na=b\n", "Settings", "Message", ""),
              "[Settings]\nSpeed=2\nMessage=\n\n[Other]\na=b\n");
    // The text has no final newline, so one is added first; otherwise the new header would be
    // glued to a=b.
    EXPECT_EQ(SetProfileValue("[Other]\na=b", "Settings", "Speed", "3"),
              "[Other]\na=b\n[Settings]\nSpeed=3\n");
}

TEST(SetProfileValue, KeepsWindowsLineEndingsAndNeverSplitsAValue)
{
    EXPECT_EQ(SetProfileValue("[Settings]\r\nSpeed=2\r\n", "Settings", "Message", "a"),
              "[Settings]\r\nSpeed=2\r\nMessage=a\r\n");
    // Written as it stands, this value would open a section and a Speed key of its own. Each line
    // break becomes a blank, which keeps it all on the Message line.
    const std::string injected =
        SetProfileValue("", "Settings", "Message", "x\n[Settings]\nSpeed=9");
    EXPECT_EQ(FindProfileValue(injected, "Settings", "Message"), "x [Settings] Speed=9");
    EXPECT_EQ(FindProfileValue(injected, "Settings", "Speed"), std::nullopt);
}

// A lone quote or an unmatched pair is not stripped on reading, so it needs no protection. A bare
// "" would read back as empty, so it gets an outer pair and is written as four quotes.
TEST(SetProfileValue, EveryValueReadsBackExactlyAsWritten)
{
    // Values the reader would trim or unquote are written inside quotes; all others as they stand.
    const struct {
        const char* value;
        const char* line;
    } cases[] = {
        {"plain", "Message=plain"},
        {"two words", "Message=two words"},
        {"", "Message="},
        {"\"", "Message=\""},
        {"say \"hi\"", "Message=say \"hi\""},
        {"\"open", "Message=\"open"},
        {"'mixed\"", "Message='mixed\""},
        {" lead", "Message=\" lead\""},
        {"trail\t", "Message=\"trail\t\""},
        {"  ", "Message=\"  \""},
        {"\"quoted\"", "Message=\"\"quoted\"\""},
        {"'single'", "Message=\"'single'\""},
        {"\"\"", "Message=\"\"\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = SetProfileValue("", "Settings", "Message", c.value);
        EXPECT_EQ(text, std::string("[Settings]\n") + c.line + "\n");
        EXPECT_EQ(FindProfileValue(text, "Settings", "Message"), c.value);
    }
}

}
}
