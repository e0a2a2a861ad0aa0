// SPDX-License-Identifier: MIT
#include "core/settings/Settings.h"
#include "core/settings/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace fish {
namespace {

using test::ReadText;
using test::ScopedConfigHome;
using test::TempDir;
using test::WriteText;

// Gives each test its own folder as the config folder, so IniFileName() points into it and the
// tests share no settings file.
class SettingsFileTest : public ::testing::Test {
protected:
    TempDir dir;
    // Must stay below dir: members are initialised in order of declaration, and this one calls
    // dir.Path(). They are destroyed in reverse, so dir also outlives it.
    ScopedConfigHome home{dir.Path()};

    // Puts body under a [Settings] header in the usual file, replacing what a former call wrote,
    // and reads it into a fresh Parametertype. PreviewWindow is marked before the read, so a test
    // can tell whether ReadSettings touched it.
    Parametertype ReadWith(const std::string& body)
    {
        WriteText(IniFileName(), "[Settings]\n" + body);
        Parametertype p;
        p.PreviewWindow = "untouched";
        ReadSettings(p);
        return p;
    }
};

TEST_F(SettingsFileTest, TheFileLivesInTheConfigFolder)
{
    EXPECT_EQ(IniFileName(), dir.File("OrlaniSaver.ini"));
}

TEST_F(SettingsFileTest, ARelativeConfigFolderIsIgnoredForHome)
{
    // These two override what the fixture has set up. The relative value is passed over rather
    // than resolved against the working directory, so the path is built from HOME with .config
    // below it.
    test::ScopedEnvironment relativeFolder("XDG_CONFIG_HOME", "relative/folder");
    test::ScopedEnvironment homeFolder("HOME", dir.Path().string());
    EXPECT_EQ(IniFileName(), (dir.Path() / ".config" / "OrlaniSaver.ini").string());
}

TEST_F(SettingsFileTest, ANamedFileIsReadInsteadOfTheUsualOne)
{
    // Both files exist with different speeds, so the 9 shows which one was read. Neither names the
    // diver, which therefore keeps its default of true.
    WriteText(IniFileName(), "[Settings]\nSpeed=4\n");
    WriteText(dir.File("elsewhere.ini"), "[Settings]\nSpeed=9\nMessage=hi\n");
    Parametertype p;
    ReadSettings(p, dir.File("elsewhere.ini"));
    EXPECT_EQ(p.Speed, 9);
    EXPECT_EQ(p.Message, "hi");
    EXPECT_TRUE(p.ShowDiver);
}

TEST_F(SettingsFileTest, NoFileGivesTheDefaults)
{
    Parametertype p;
    ReadSettings(p);
    EXPECT_EQ(p.Speed, 2);
    EXPECT_TRUE(p.EnableSound);
    EXPECT_TRUE(p.ShowBubbles);
    EXPECT_TRUE(p.ShowSubmarine);
    EXPECT_TRUE(p.ShowDiver);
    EXPECT_EQ(p.Background, 0);
    EXPECT_EQ(p.Message, "");
    EXPECT_EQ(p.CustomPicture, "");
    EXPECT_FALSE(std::filesystem::exists(IniFileName())) << "reading must not create the file";
}

TEST_F(SettingsFileTest, SpeedKeepsTheLow8Bits)
{
    // A number that parses is cut to its low byte: 300 - 256 = 44, and -3 + 256 = 253. Hex may
    // start with 0x, x or $. Text that does not parse as a whole gives the default 2, so 12abc is
    // not read as 12. 2147483648 is one past the signed 32-bit range and also gives the default,
    // not its low byte 0.
    const std::pair<const char*, int> cases[] = {
        {"300", 44},       {"-3", 253}, {"-1", 255}, {"256", 0}, {"0", 0},
        {"0x0A", 10},      {"$a", 10},  {"x0a", 10}, {"-$5", 2}, {"12abc", 2},
        {"2147483648", 2}, {"", 2},     {"fast", 2}};
    for (auto [text, expected] : cases)
        EXPECT_EQ(ReadWith(std::string("Speed=") + text).Speed, expected) << "Speed=" << text;
}

TEST_F(SettingsFileTest, BackgroundKeepsAll32Bits)
{
    // Eight hex digits are taken as a 32-bit pattern, so all bits set means -1. No byte cut
    // happens here: 258 stays 258, where Speed would keep 2.
    EXPECT_EQ(ReadWith("Background=$FFFFFFFF").Background, -1);
    EXPECT_EQ(ReadWith("Background=-2147483648").Background, INT32_MIN);
    EXPECT_EQ(ReadWith("Background=258").Background, 258);
    EXPECT_EQ(ReadWith("Background=two").Background, 0);
}

TEST_F(SettingsFileTest, BooleansAreIntegersAndWordsGiveTheDefault)
{
    // A value that parses is true unless it is zero. Words are not numbers, so "false", "no" and
    // "off" fall back to the default, which is true; only a zero switches the option off.
    const std::pair<const char*, bool> cases[] = {{"2", true},  {"-1", true},  {"1", true},
                                                  {"0", false}, {"$0", false}, {"false", true},
                                                  {"no", true}, {"off", true}, {"", true}};
    for (auto [text, expected] : cases)
        EXPECT_EQ(ReadWith(std::string("Show bubbles=") + text).ShowBubbles, expected) << text;
}

TEST_F(SettingsFileTest, SwitchDisplayModeIsReadAsTheOtherBooleans)
{
    Parametertype none;
    ReadSettings(none);
    EXPECT_TRUE(none.SwitchDisplayMode) << "on unless the file says otherwise";
    // The rows hold whole lines instead of values, because the spelling of the key is under test
    // too.
    const std::pair<const char*, bool> cases[] = {
        {"Switch display mode=0", false},  {"Switch display mode=1", true},
        {"switch DISPLAY mode=$0", false}, {"Switch display mode=-1", true},
        {"Switch display mode=no", true},  {"Switch display mode=", true},
        {"Switch displaymode=0", true}, // another key
    };
    for (auto [line, expected] : cases)
        EXPECT_EQ(ReadWith(std::string(line) + "\n").SwitchDisplayMode, expected) << line;
    // The other keys do not move it, nor it them.
    const Parametertype p = ReadWith("Switch display mode=0\nShow diver=1\n");
    EXPECT_FALSE(p.SwitchDisplayMode);
    EXPECT_TRUE(p.ShowDiver);
    EXPECT_TRUE(p.EnableSound);
}

TEST_F(SettingsFileTest, NamesMatchInAnyCaseAndPreviewWindowIsNeverRead)
{
    Parametertype p = ReadWith("SPEED=7\nenable sound=0\nSHOW DIVER=0\nPreviewWindow=123\n");
    EXPECT_EQ(p.Speed, 7);
    EXPECT_FALSE(p.EnableSound);
    EXPECT_FALSE(p.ShowDiver);
    EXPECT_TRUE(p.ShowSubmarine);
    // The file offers 123 for this name, yet the marker set by ReadWith has to survive.
    EXPECT_EQ(p.PreviewWindow, "untouched");
}

TEST_F(SettingsFileTest, RoundTripThroughTheWriterKeepsOtherContent)
{
    WriteText(IniFileName(), "; my notes\n[Other]\nkeep=me\n");
    // The file has no [Settings] section yet, so the first write appends one after the existing
    // text and the later writes add to it.
    ProfileFile file(IniFileName());
    file.WriteInteger("Settings", "Speed", 10);
    file.WriteBool("Settings", "Enable Sound", false);
    file.WriteBool("Settings", "Show bubbles", true);
    file.WriteInteger("Settings", "Background", -1);
    file.WriteString("Settings", "Message", "");
    file.WriteString("Settings", "Custom picture", "/home/me/sea.bmp");
    // The second write of Message replaces the empty line where it stands, so in the file it still
    // comes before Custom picture.
    file.WriteString("Settings", "Message", std::string(3000, 'x'));

    EXPECT_EQ(ReadText(IniFileName()),
              "; my notes\n[Other]\nkeep=me\n[Settings]\nSpeed=10\nEnable Sound=0\nShow bubbles=1\n"
              "Background=-1\nMessage=" +
                  std::string(3000, 'x') + "\nCustom picture=/home/me/sea.bmp\n");
    Parametertype p;
    ReadSettings(p);
    EXPECT_EQ(p.Speed, 10);
    EXPECT_FALSE(p.EnableSound);
    EXPECT_EQ(p.Background, -1);
    // The file holds all 3000 bytes, as compared above; the limit of 2047 applies on reading, not
    // on writing.
    EXPECT_EQ(p.Message, std::string(2047, 'x'));
    EXPECT_EQ(p.CustomPicture, "/home/me/sea.bmp");

    file.WriteString("Settings", "Message", "");
    // The newlines on both sides make the search match only a line that is empty after the equals
    // sign.
    EXPECT_NE(ReadText(IniFileName()).find("\nMessage=\n"), std::string::npos);
    // A key that is present but empty counts as set, so the default is not used.
    EXPECT_EQ(file.ReadString("Settings", "Message", "default"), "");
}

TEST_F(SettingsFileTest, WriteCreatesTheMissingFolder)
{
    // Neither deeper nor still exists, so the first write has to create both levels.
    ProfileFile file(dir.File("deeper/still/OrlaniSaver.ini"));
    file.WriteInteger("Settings", "Speed", 3);
    EXPECT_EQ(file.ReadInteger("Settings", "Speed", 0), 3);
}

// Root ignores folder permissions, so the refused write is provoked by a path the system can never
// create: a folder whose name is taken by a plain file.
TEST_F(SettingsFileTest, WriteIntoAnImpossiblePathThrowsWithTheMessage)
{
    WriteText(dir.File("blocker"), "a file, not a folder");
    ProfileFile file(dir.File("blocker/OrlaniSaver.ini"));
    // A try block instead of EXPECT_THROW, because the text of the exception is compared as well.
    // FAIL() is reached only if nothing was thrown.
    try {
        file.WriteInteger("Settings", "Speed", 3);
        FAIL() << "the write should have been refused";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unable to write to " + dir.File("blocker/OrlaniSaver.ini"));
    }
}

TEST_F(SettingsFileTest, ReadOnlyFileRefusesTheWriteAndStaysAsItWas)
{
    ProfileFile file(IniFileName());
    file.WriteInteger("Settings", "Speed", 4);
    const std::string before = ReadText(IniFileName());
    // permissions() replaces the whole mode by default, which drops the write bit. The folder
    // stays writable and would still allow a rename over the file, so the refusal has to follow
    // from the mode of the file itself.
    std::filesystem::permissions(IniFileName(), std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read);
    EXPECT_THROW(file.WriteBool("Settings", "Enable Sound", false), EIniFileException);
    EXPECT_EQ(ReadText(IniFileName()), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1)
        << "no temporary file may be left behind";
}

// A settings file that is a FIFO nobody writes, a link to an endless device or a huge file reads as
// no file at once, with the reason given back; a write then refuses to replace it.
TEST_F(SettingsFileTest, OddFilesReadAsDefaultsAndAreNeverReplaced)
{
    // make is a plain function pointer, so the lambdas capture nothing and get the path as an
    // argument. why is the part of the error text that follows the path and a blank.
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
        const char* why;
    };
    std::vector<Case> cases = {
        {"huge",
         [](const std::string& p) {
             // The two lines at the start take 19 bytes, so the padding brings the file to 19
             // bytes over kProfileFileLimit. Speed=9 stands at the very front and would show up if
             // the part within the limit were used.
             WriteText(p, "[Settings]\nSpeed=9\n" + std::string(kProfileFileLimit, ';'));
         },
         "is larger than 1048576 bytes"},
    };
#if !defined(_WIN32)
    // A blocking open of a FIFO for reading waits until someone opens it for writing, so a reader
    // that did this would hang here.
    cases.push_back({"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
                     "is not a regular file"});
    cases.push_back({"zero",
                     [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
                     "is not a regular file"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes its entry at the same path, and mkfifo and create_symlink both fail if
        // something is already there. remove() deletes a link itself, not its target.
        std::filesystem::remove(IniFileName());
        c.make(IniFileName());
        Parametertype p;
        const Result<void> read = ReadSettings(p);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.Error(), IniFileName() + " " + c.why);
        EXPECT_EQ(p.Speed, SettingsDefault::Speed);
        EXPECT_TRUE(p.ShowDiver);

        ProfileFile file(IniFileName());
        EXPECT_THROW(file.WriteInteger("Settings", "Speed", 3), EIniFileException);
        // A small regular file at the path would mean that the write replaced the odd one.
        // symlink_status looks at the link instead of its target, and file_size is asked only for
        // a regular file, since it reports an error for a FIFO. The huge file is regular but far
        // over 100 bytes.
        EXPECT_FALSE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(IniFileName())) &&
            std::filesystem::file_size(IniFileName()) < 100)
            << "what was there must stay";
    }
}

TEST_F(SettingsFileTest, AnOrdinaryFileGivesNoProblem)
{
    Parametertype p;
    // A missing file counts as success, unlike the odd files above, which give an error along with
    // the defaults.
    EXPECT_TRUE(ReadSettings(p)); // missing
    WriteText(IniFileName(), "[Settings]\nSpeed=5\n");
    EXPECT_TRUE(ReadSettings(p));
    EXPECT_EQ(p.Speed, 5);
}

}
}
