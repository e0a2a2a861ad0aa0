// SPDX-License-Identifier: MIT
#include "core/settings/IdleMinutes.h"
#include "core/settings/Settings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// Checks how the idle time is read, first from bare text and then from a settings file. The parser
// gives no value for text it refuses, while the file reader turns that into ten minutes and a
// problem text. The table fixes the accepted range at both ends: 0.01 and 1440 pass, 0.009 and
// 1440.5 do not.
TEST(ParseIdleMinutes, TheFilesNumbersAndDecimalFractions)
{
    struct Case {
        const char* text;
        std::optional<double> minutes;
    };
    const Case cases[] = {
        {"10", 10.0},   {"  7", 7.0}, {"+5", 5.0},       {"$0A", 10.0},     {"0x0A", 10.0},
        {"2.5", 2.5},   {".5", 0.5},  {"3.", 3.0},       {"0.05", 0.05},    {"0.01", 0.01},
        {"1440", 1440}, {"0", {}},    {"-1", {}},        {"0.009", {}},     {"1440.5", {}},
        {"", {}},       {".", {}},    {"1,5", {}},       {"1e2", {}},       {"2.5 ", {}},
        {"nan", {}},    {"inf", {}},  {"5 minutes", {}}, {"$FFFFFFFF", {}}, {"-0.5", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseIdleMinutes(c.text), c.minutes) << '"' << c.text << '"';
}

class IdleMinutesFileTest : public ::testing::Test {
protected:
    // Must stay declared before the path, whose initializer calls it; members are initialized in
    // declaration order.
    test::TempDir dir;
    std::string file = dir.File("OrlaniSaver.ini");
};

TEST_F(IdleMinutesFileTest, ReadsTheKeyAsTheFileFormatDoes)
{
    // Any case, blanks and quotes around the value, the first of two entries.
    test::WriteText(file, "[settings]\nidle MINUTES = \"2.5\"\nIdle minutes=7\n");
    const IdleMinutesSetting setting = ReadIdleMinutes(file);
    EXPECT_EQ(setting.minutes, 2.5);
    EXPECT_EQ(setting.problem, "");
}

TEST_F(IdleMinutesFileTest, MissingGivesTenQuietly)
{
    // Nothing has been written yet, so this reads a missing file; the later pair reads a file
    // without the key.
    EXPECT_EQ(ReadIdleMinutes(file).minutes, 10.0);
    EXPECT_EQ(ReadIdleMinutes(file).problem, "");
    test::WriteText(file, "[Settings]\nSpeed=3\n");
    EXPECT_EQ(ReadIdleMinutes(file).minutes, 10.0);
    EXPECT_EQ(ReadIdleMinutes(file).problem, "");
}

TEST_F(IdleMinutesFileTest, UnusableGivesTenAndSaysWhy)
{
    test::WriteText(file, "[Settings]\nIdle minutes=soon\n");
    const IdleMinutesSetting setting = ReadIdleMinutes(file);
    EXPECT_EQ(setting.minutes, 10.0);
    // Looks only for the offending entry, so the wording around it may change.
    EXPECT_NE(setting.problem.find("Idle minutes=soon"), std::string::npos) << setting.problem;
}

TEST_F(IdleMinutesFileTest, TheSaversOwnKeysIgnoreIt)
{
    // Both readers share one file, so a key meant for the other must neither fail the read nor
    // disturb Speed.
    test::WriteText(file, "[Settings]\nIdle minutes=3\nSpeed=4\n");
    Parametertype p;
    ASSERT_TRUE(ReadSettings(p, file));
    EXPECT_EQ(p.Speed, 4);
}

}
}
