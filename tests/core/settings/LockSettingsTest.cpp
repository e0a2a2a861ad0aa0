// SPDX-License-Identifier: MIT
#include "core/settings/LockSettings.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// Covers the lock delay and lock command, from parsing single values to reading both out of a
// file. Zero is a real delay here, unlike for the idle minutes, so a refused value has to come
// back as no value and not as 0. The file reader passes that on as an unset delay or an empty
// command, with a problem text for each damaged entry.
TEST(ParseLockMinutes, ZeroAndTheIdleMinutesForms)
{
    struct Case {
        const char* text;
        std::optional<double> minutes;
    };
    const Case cases[] = {
        {"0", 0.0},      {"0.0", 0.0},   {"5", 5.0},   {"2.5", 2.5},     {".05", 0.05},
        {"$0A", 10.0},   {"1440", 1440}, {"1441", {}}, {"-1", {}},       {"soon", {}},
        {"1e1", {}},     {"", {}},       {".", {}},    {"5 min", {}},    {"-0.5", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLockMinutes(c.text), c.minutes) << '"' << c.text << '"';
}

TEST(SplitCommandWords, BlanksPartWordsQuotesKeepThem)
{
    using Words = std::vector<std::string>;
    struct Case {
        const char* text;
        std::optional<Words> words;
    };
    // An empty list and no list differ: blank text has zero words, while an open quote or a
    // trailing backslash refuses the whole text, including words already complete. An empty pair
    // of quotes still makes a word.
    const Case cases[] = {
        {"xsecurelock", Words{"xsecurelock"}},
        {"  swaylock   -f ", Words{"swaylock", "-f"}},
        {"i3lock\t-n -c 000000", Words{"i3lock", "-n", "-c", "000000"}},
        {"\"/opt/my locker/lock\" --now", Words{"/opt/my locker/lock", "--now"}},
        {"lock 'a \"b\" c'", Words{"lock", "a \"b\" c"}},
        {"lock \"say \\\"hi\\\"\"", Words{"lock", "say \"hi\""}},
        {"lock a\\ b", Words{"lock", "a b"}},
        {"lock ''", Words{"lock", ""}},
        // No shell: what a shell would act on is just text.
        {"lock; rm -rf ~ $(x) | y", Words{"lock;", "rm", "-rf", "~", "$(x)", "|", "y"}},
        {"", Words{}},
        {"   ", Words{}},
        {"lock 'open", std::nullopt},
        {"lock \"open", std::nullopt},
        {"lock trailing\\", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandWords(c.text), c.words) << c.text;
}

class LockSettingsFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string file = dir.File("OrlaniSaver.ini");
};

TEST_F(LockSettingsFileTest, AbsentOrEmptyNeverLocksQuietly)
{
    for (const char* text : {"", "[Settings]\nSpeed=3\n",
                             "[Settings]\nLock after minutes=\nLock command=\n"}) {
        // The empty text writes no file, so that pass reads a missing one. It has to come first,
        // because the file stays in place for the later passes.
        if (*text)
            test::WriteText(file, text);
        const LockSettings settings = ReadLockSettings(file);
        EXPECT_FALSE(settings.lockAfter.has_value()) << text;
        EXPECT_TRUE(settings.command.empty()) << text;
        EXPECT_TRUE(settings.problems.empty()) << text;
    }
}

TEST_F(LockSettingsFileTest, ReadsBothKeysAsTheFileFormatDoes)
{
    test::WriteText(file,
                    "[settings]\nlock AFTER minutes = 0\nLock command=\"swaylock -f\"\n"
                    "Lock after minutes=7\n");
    const LockSettings settings = ReadLockSettings(file);
    EXPECT_EQ(settings.lockAfter, 0.0);
    // The quotes around the whole value are the file's, as for every value.
    EXPECT_EQ(settings.command, (std::vector<std::string>{"swaylock", "-f"}));
    EXPECT_TRUE(settings.problems.empty());
}

TEST_F(LockSettingsFileTest, DamagedValuesMeanNeverAndLogindAndSayWhy)
{
    test::WriteText(file, "[Settings]\nLock after minutes=soon\nLock command=lock 'open\n");
    const LockSettings settings = ReadLockSettings(file);
    EXPECT_FALSE(settings.lockAfter.has_value());
    EXPECT_TRUE(settings.command.empty());
    // Stops the test here on a wrong count, since the lines below index both entries. The delay's
    // problem comes before the command's.
    ASSERT_EQ(settings.problems.size(), 2u);
    EXPECT_NE(settings.problems[0].find("Lock after minutes=soon"), std::string::npos);
    EXPECT_NE(settings.problems[0].find("does not lock"), std::string::npos);
    EXPECT_NE(settings.problems[1].find("Lock command=lock 'open"), std::string::npos);
}

}
}
