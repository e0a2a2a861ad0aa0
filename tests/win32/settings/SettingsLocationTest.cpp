// SPDX-License-Identifier: MIT
#include "win32/settings/SettingsLocation.h"

#include "core/settings/Settings.h"
#include "support/SettingsFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace fish::win32 {
namespace {

using test::ReadText;
using test::WriteText;

// Checks where the two settings files live, which one is read, and how the first write brings old
// settings into the user's own file. GoogleTest builds a new fixture for each test, so each starts
// with neither file present and none depends on what another wrote.
class SettingsLocationTest : public ::testing::Test {
protected:
    test::ScopedSettingsFiles files;
};

TEST_F(SettingsLocationTest, TheFilesLiveInTheWindowsAndTheApplicationDataFolders)
{
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_EQ(GetWinDir(), windows);
    EXPECT_EQ(IniFileName(), std::string(windows) + "\\OrlaniSaver.ini");

    // The call returns 0 when APPDATA is not set; the test stops then, as the expected path would
    // lack its folder.
    char appData[MAX_PATH] = {};
    ASSERT_NE(GetEnvironmentVariableA("APPDATA", appData, MAX_PATH), 0u);
    EXPECT_EQ(UserIniFileName(), std::string(appData) + "\\OrlaniSaver.ini");
}

// Settings made before (in the Windows directory) are read until the user's own file exists;
// from then on only the user's file counts.
TEST_F(SettingsLocationTest, TheWindowsDirectoryFileIsReadOnlyUntilTheUsersFileExists)
{
    // The same object takes all three reads, so a leftover would show: Message must go from "old"
    // back to empty although the user's file has no such key.
    Parametertype read;
    EXPECT_EQ(SettingsFileToRead(), IniFileName());
    ReadSettings(read, SettingsFileToRead());
    EXPECT_EQ(read.Speed, 2) << "no file at all gives the defaults";

    WriteText(IniFileName(), "[Settings]\nSpeed=7\nMessage=old\n");
    EXPECT_EQ(SettingsFileToRead(), IniFileName());
    ReadSettings(read, SettingsFileToRead());
    EXPECT_EQ(read.Speed, 7);
    EXPECT_EQ(read.Message, "old");

    WriteText(UserIniFileName(), "[Settings]\nSpeed=4\n");
    EXPECT_EQ(SettingsFileToRead(), UserIniFileName());
    ReadSettings(read, SettingsFileToRead());
    EXPECT_EQ(read.Speed, 4);
    EXPECT_EQ(read.Message, "") << "nothing of the Windows directory's file is mixed in";
}

TEST_F(SettingsLocationTest, TheFirstWriteCarriesTheWindowsDirectoryFileOver)
{
    // The note and the foreign section are there so that only a copy of the whole text passes;
    // writing out just the known settings would lose them.
    const std::string old = "; notes\n[Other]\nkeep=me\n[Settings]\nSpeed=9\n";
    WriteText(IniFileName(), old);
    EXPECT_EQ(SettingsFileToWrite(), UserIniFileName());
    EXPECT_EQ(ReadText(UserIniFileName()), old);
    EXPECT_EQ(ReadText(IniFileName()), old) << "the Windows directory's file stays as it was";

    // Once the user's file exists it is never replaced by the old one again.
    WriteText(UserIniFileName(), "[Settings]\nSpeed=3\n");
    EXPECT_EQ(SettingsFileToWrite(), UserIniFileName());
    EXPECT_EQ(ReadText(UserIniFileName()), "[Settings]\nSpeed=3\n");
}

TEST_F(SettingsLocationTest, WithoutAnyFileTheFirstWriteStartsEmpty)
{
    // With no old file to carry over, the call only names the user's file and leaves it uncreated.
    EXPECT_EQ(SettingsFileToWrite(), UserIniFileName());
    EXPECT_FALSE(std::filesystem::exists(UserIniFileName()));
}

}
}
