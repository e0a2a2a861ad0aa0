// SPDX-License-Identifier: MIT
#include "core/hosts/XScreensaverPrograms.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

// Edits the programs list of an xscreensaver settings file as text and checks that the rest of the
// file stays as it was. AddXScreensaverProgram takes the file, the system's defaults and an entry;
// RemoveXScreensaverProgram takes the file and a command; ReadXScreensaverPrograms parses the
// result, so the tests can compare both the exact text and the list it means. Tables of small
// files cover adding, removing and refusing damaged input. In these literals a double backslash is
// one backslash in the file, where backslash-n ends an entry and a backslash before the line break
// continues the list.
const XScreensaverEntry kOurs{"TOLVA Fish", "fishsaver --root"};

// The system's defaults as Debian's app-defaults file writes them: X resource names, the last
// entry ending in "\n" without a continuation.
const std::string kDefaults =
    "#error Do not run app-defaults files through xrdb!\n"
    "! the list of display modules\n"
    "*timeout:\t\t0:10:00\n"
    "*programs:\t\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "\t\t\t\tbsod --root\t\t\t\t    \\n\n"
    "\n"
    "*hacks.bsod.name: BSOD\n";

// Our entry as one line without its line break. With continued set it ends in the entry mark and a
// continuation, which fits only where another line of the list follows, even an empty one.
std::string Ours(bool continued)
{
    return FormatXScreensaverEntry(kOurs, continued);
}

// Reduces a file to its commands in order, with a dash before those turned off. A parse error
// fails the test but does not stop it, and the commands read so far are still returned.
std::vector<std::string> Commands(const std::string& text)
{
    XScreensaverProgramsList list = ReadXScreensaverPrograms(text);
    EXPECT_TRUE(list.ok) << list.error;
    std::vector<std::string> commands;
    for (const XScreensaverProgram& p : list.programs)
        commands.push_back((p.enabled ? "" : "-") + p.command);
    return commands;
}

std::string SettingsWrittenFile()
{
    // The macro has to expand to a string literal, since the path is made by joining adjacent
    // literals.
    return test::ReadText(FISHSAVER_SOURCE_DIR "/tests/core/hosts/data/xscreensaver-settings.txt");
}

TEST(XScreensaverPrograms, ReadsTheFileThatXScreensaverSettingsWrote)
{
    const std::string text = SettingsWrittenFile();
    ASSERT_FALSE(text.empty());
    XScreensaverProgramsList list = ReadXScreensaverPrograms(text);
    ASSERT_TRUE(list.ok) << list.error;
    // The count belongs to the data file; if that file changes, the 250 expected after adding has
    // to change with it.
    ASSERT_EQ(list.programs.size(), 249u);
    EXPECT_EQ(list.programs[0].command, "maze --root");
    EXPECT_TRUE(list.programs[0].enabled);
    EXPECT_EQ(list.programs[1].command, "superquadrics --root");
    // The leading dash and the visual before the colon are taken off the command and kept as
    // fields of their own.
    EXPECT_EQ(list.programs[1].visual, "GL");
    EXPECT_FALSE(list.programs[1].enabled);
    EXPECT_EQ(list.programs.back().command, "squirtorus --root");
}

// With tabs of eight, the command starts at column 32 and the entry mark at column 76. "maze
// --root" ends at 43, so four tabs lead to 72 and four spaces to 76; the longer superquadrics
// command ends at 52 and needs only three tabs.
TEST(XScreensaverPrograms, LaysOutLinesAsXScreensaverDoes)
{
    // Lines copied from the file that xscreensaver-settings wrote.
    EXPECT_EQ(FormatXScreensaverEntry({"", "maze --root"}, true),
              "\t\t\t\tmaze --root\t\t\t\t    \\n\\");
    EXPECT_EQ(FormatXScreensaverEntry({"", "superquadrics --root"}, true),
              "\t\t\t\tsuperquadrics --root\t\t\t    \\n\\");
    // Two tabs and two spaces reach column 18, the quoted name of 12 characters ends at 30, and a
    // space and a tab lead to 32, where the commands start.
    EXPECT_EQ(Ours(true), "\t\t  \"TOLVA Fish\" \tfishsaver --root\t\t\t    \\n\\");
    // The last line of a list gets no padding and no marks after the command.
    EXPECT_EQ(Ours(false), "\t\t  \"TOLVA Fish\" \tfishsaver --root");
    // A name too long for its column still leaves a space before the command.
    EXPECT_EQ(FormatXScreensaverEntry({std::string(40, 'N'), "x"}, false),
              " \"" + std::string(40, 'N') + "\" x");
}

TEST(XScreensaverPrograms, AddsToTheFileOfXScreensaverSettingsAndTakesItOutAgain)
{
    const std::string before = SettingsWrittenFile();
    const std::string lastLine = "- GL: \t\t\t\tsquirtorus --root\t\t\t    \\n\\\n";
    const std::size_t at = before.find(lastLine);
    ASSERT_NE(at, std::string::npos);
    std::string expected = before;
    // lastLine includes its line break, so the insertion begins at the start of the next line and
    // the text on both sides stays byte for byte the same.
    expected.insert(at + lastLine.size(), Ours(true) + "\n");

    const XScreensaverEdit added = AddXScreensaverProgram(before, kDefaults, kOurs);
    ASSERT_TRUE(added.ok) << added.error;
    EXPECT_TRUE(added.changed);
    EXPECT_EQ(added.text, expected);
    const XScreensaverProgramsList list = ReadXScreensaverPrograms(added.text);
    ASSERT_EQ(list.programs.size(), 250u);
    EXPECT_EQ(list.programs.back().name, "TOLVA Fish");
    EXPECT_EQ(list.programs.back().command, "fishsaver --root");

    // Adding twice must not give a second entry, so running the registration again does no harm.
    const XScreensaverEdit again = AddXScreensaverProgram(added.text, kDefaults, kOurs);
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.changed);
    EXPECT_EQ(again.text, added.text);

    const XScreensaverEdit removed = RemoveXScreensaverProgram(added.text, kOurs.command);
    ASSERT_TRUE(removed.ok) << removed.error;
    EXPECT_TRUE(removed.changed);
    // Here removal restores the exact text, because the old last line already had its mark and
    // continuation and adding did not have to touch it.
    EXPECT_EQ(removed.text, before);
    const XScreensaverEdit removedAgain = RemoveXScreensaverProgram(removed.text, kOurs.command);
    EXPECT_TRUE(removedAgain.ok);
    EXPECT_FALSE(removedAgain.changed);
}

// A file before and after adding our entry, compared as exact text.
struct AddCase {
    const char* what;
    std::string before;
    std::string after;
};

// Names a row by its description, as the file texts span several lines and would be hard to read
// in a failure.
void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.what;
}

class AddTable : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddTable, AddsOneLineAndKeepsTheRest)
{
    const AddCase& c = GetParam();
    const XScreensaverEdit edit = AddXScreensaverProgram(c.before, kDefaults, kOurs);
    ASSERT_TRUE(edit.ok) << edit.error;
    EXPECT_TRUE(edit.changed);
    EXPECT_EQ(edit.text, c.after);

    // The list now reads as before with ours at its end; once more changes nothing; taking it
    // out again gives the list of before.
    std::vector<std::string> expected = Commands(c.before);
    // Without a list in the file, the three programs of kDefaults are copied in first. Leaving
    // them out would cut the user's choice down to our entry alone.
    if (!ReadXScreensaverPrograms(c.before).present)
        expected = {"maze --root", "-superquadrics --root", "bsod --root"};
    expected.push_back("fishsaver --root");
    EXPECT_EQ(Commands(edit.text), expected);
    EXPECT_FALSE(AddXScreensaverProgram(edit.text, kDefaults, kOurs).changed);
    expected.pop_back();
    // Compares commands and not the text: adding may have completed the marks of the line before
    // ours or copied in the system's list, and removal leaves that in place.
    EXPECT_EQ(Commands(RemoveXScreensaverProgram(edit.text, kOurs.command).text), expected);
}

// Our line is continued only where the list runs on into an empty line; elsewhere it closes the
// list. The entry before it gains whatever marks it lacks, so a file ending in "maze --root" gets
// the entry mark and a continuation there. A list whose continuation meets the end of the file
// also gains the empty line that it needs.
INSTANTIATE_TEST_SUITE_P(
    Files, AddTable,
    ::testing::Values(
        AddCase{"one entry on the programs line", "programs: maze --root\n",
                "programs: maze --root \\n\\\n" + Ours(false) + "\n"},
        AddCase{"an empty list", "mode: one\nprograms:\nlock: False\n",
                "mode: one\nprograms: \\\n" + Ours(false) + "\nlock: False\n"},
        AddCase{"hand-written comments and odd spacing",
                "# my list\n! an old comment\ntimeout:   0:05:00\n"
                "programs:   \\\n  maze   --root  \\n\\\n   - GL:  \"Spin\" superquadrics --root "
                "\\n\\\n"
                "\n; the end\nlock: False\n",
                "# my list\n! an old comment\ntimeout:   0:05:00\n"
                "programs:   \\\n  maze   --root  \\n\\\n   - GL:  \"Spin\" superquadrics --root "
                "\\n\\\n" +
                    Ours(true) + "\n\n; the end\nlock: False\n"},
        AddCase{"a last entry without its \\n that goes on into an empty line",
                "programs: \\\n  maze --root   \\\n\nmode: one\n",
                "programs: \\\n  maze --root   \\n\\\n" + Ours(true) + "\n\nmode: one\n"},
        AddCase{"a last entry with its \\n and no continuation",
                "programs: \\\n  maze --root \\n\nmode: one\n",
                "programs: \\\n  maze --root \\n\\\n" + Ours(false) + "\nmode: one\n"},
        AddCase{"two entries sharing a line", "programs: maze --root \\n bsod --root\n",
                "programs: maze --root \\n bsod --root \\n\\\n" + Ours(false) + "\n"},
        AddCase{"a last line without its newline", "timeout: 0:05:00\nprograms: maze --root",
                "timeout: 0:05:00\nprograms: maze --root \\n\\\n" + Ours(false) + "\n"},
        AddCase{"a list that ends in a continuation at the end of the file",
                "programs: \\\n  maze --root \\n\\\n",
                "programs: \\\n  maze --root \\n\\\n" + Ours(true) + "\n\n"},
        AddCase{"no list: the system's one is copied in", "timeout: 0:05:00\n",
                "timeout: 0:05:00\n"
                "programs:\t\t\t\t\t\t\t\t      \\\n"
                "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
                "- GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
                "\t\t\t\tbsod --root\t\t\t\t    \\n\\\n" +
                    Ours(false) + "\n"}));

TEST(XScreensaverPrograms, AMissingFileIsMadeFromTheSystemsDefaults)
{
    const XScreensaverEdit edit = AddXScreensaverProgram("", kDefaults, kOurs);
    ASSERT_TRUE(edit.ok) << edit.error;
    EXPECT_TRUE(edit.changed);
    // rfind with position 0 tests for a prefix.
    EXPECT_EQ(edit.text.rfind("# ", 0), 0u) << "a new file starts with a comment";
    EXPECT_EQ(Commands(edit.text), (std::vector<std::string>{"maze --root", "-superquadrics --root",
                                                             "bsod --root", "fishsaver --root"}));
    // Only the list: the timeout and the other resources of the defaults stay defaults.
    EXPECT_EQ(edit.text.find("timeout"), std::string::npos);
    EXPECT_EQ(edit.text.find("hacks."), std::string::npos);

    // These defaults hold no programs list, so there is nothing to copy. That must fail with a
    // message instead of writing a list with our entry alone.
    const XScreensaverEdit noDefaults = AddXScreensaverProgram("", "*timeout: 0:10:00\n", kOurs);
    EXPECT_FALSE(noDefaults.ok);
    EXPECT_NE(noDefaults.error.find("programs:"), std::string::npos);
}

TEST(XScreensaverPrograms, AnEntryOfOursAlreadyThereIsKeptOrTurnedOn)
{
    // The entry has another name and a full path, yet counts as ours, so the match goes by the
    // program's file name. Name and path are left as the user has them.
    const std::string on =
        "programs: \\\n  maze --root \\n\\\n  \"Fish\" /usr/local/bin/fishsaver --root \\n\\\n\n";
    const XScreensaverEdit kept = AddXScreensaverProgram(on, kDefaults, kOurs);
    ASSERT_TRUE(kept.ok);
    EXPECT_FALSE(kept.changed);
    EXPECT_EQ(kept.text, on);

    // The dash that turns the entry off becomes a space, so the rest of the line keeps its
    // columns, its visual and its name.
    const std::string off =
        "programs: \\\n  maze --root \\n\\\n-  GL: \"TOLVA Fish\" fishsaver --root \\n\\\n\n";
    const XScreensaverEdit turnedOn = AddXScreensaverProgram(off, kDefaults, kOurs);
    ASSERT_TRUE(turnedOn.ok);
    EXPECT_TRUE(turnedOn.changed);
    EXPECT_EQ(
        turnedOn.text,
        "programs: \\\n  maze --root \\n\\\n   GL: \"TOLVA Fish\" fishsaver --root \\n\\\n\n");
}

// left holds the commands that must remain, in the form that Commands gives.
struct RemoveCase {
    const char* what;
    std::string before;
    std::string after;
    std::vector<std::string> left;
};

void PrintTo(const RemoveCase& c, std::ostream* out)
{
    *out << c.what;
}

class RemoveTable : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveTable, RemovesOursAndKeepsTheRest)
{
    const RemoveCase& c = GetParam();
    const XScreensaverEdit edit = RemoveXScreensaverProgram(c.before, "fishsaver --root");
    ASSERT_TRUE(edit.ok) << edit.error;
    // changed has to agree with the text, so a file without our entry is reported as untouched.
    EXPECT_EQ(edit.changed, c.before != c.after);
    EXPECT_EQ(edit.text, c.after);
    EXPECT_EQ(Commands(edit.text), c.left);
}

// The program is matched by its whole file name, whatever its folder or arguments: "fishsaver
// --window" goes as well, while fishsaver2 and notfishsaver stay. Entries turned off are removed
// too. When the closing line goes, an empty line takes its place; otherwise the continuation of
// the line above would draw "mode: one" into the list.
INSTANTIATE_TEST_SUITE_P(
    Files, RemoveTable,
    ::testing::Values(
        RemoveCase{"a line in the middle",
                   "programs: \\\n  maze --root \\n\\\n  fishsaver --root \\n\\\n  bsod --root "
                   "\\n\\\n\nmode: one\n",
                   "programs: \\\n  maze --root \\n\\\n  bsod --root \\n\\\n\nmode: one\n",
                   {"maze --root", "bsod --root"}},
        RemoveCase{"the list's closing line, which the next resource follows",
                   "programs: \\\n  maze --root \\n\\\n  \"Fish\"  /opt/fish/bin/fishsaver   "
                   "--root\nmode: one\n",
                   "programs: \\\n  maze --root \\n\\\n\nmode: one\n",
                   {"maze --root"}},
        RemoveCase{"an entry sharing its line",
                   "programs: maze --root \\n fishsaver --root \\n bsod --root\n",
                   "programs: maze --root \\n bsod --root\n",
                   {"maze --root", "bsod --root"}},
        RemoveCase{"the last entry sharing its line",
                   "programs: maze --root \\n fishsaver --root\n",
                   "programs: maze --root \n",
                   {"maze --root"}},
        RemoveCase{"the only entry", "programs: fishsaver --root\n", "programs: \n", {}},
        RemoveCase{"two of ours, one of them off",
                   "programs: \\\n-\tfishsaver --root\t\\n\\\n  maze --root \\n\\\n  fishsaver "
                   "--window \\n\\\n\n",
                   "programs: \\\n  maze --root \\n\\\n\n",
                   {"maze --root"}},
        RemoveCase{"another program whose name only contains ours",
                   "programs: \\\n  fishsaver2 --root \\n\\\n  notfishsaver --root \\n\\\n\n",
                   "programs: \\\n  fishsaver2 --root \\n\\\n  notfishsaver --root \\n\\\n\n",
                   {"fishsaver2 --root", "notfishsaver --root"}},
        RemoveCase{"no list at all", "timeout: 0:05:00\n", "timeout: 0:05:00\n", {}},
        RemoveCase{"an empty file", "", "", {}}));

// text is a std::string, since some rows contain NUL bytes, at which a plain C string would end.
struct DamagedCase {
    const char* what;
    std::string text;
    std::string line; // the "line N" the message names
};

void PrintTo(const DamagedCase& c, std::ostream* out)
{
    *out << c.what;
}

class DamagedTable : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTable, IsRefusedWithTheLineItTripsOn)
{
    const DamagedCase& c = GetParam();
    // Adding and removing must both refuse the file, so neither can write back a list it misread.
    for (const XScreensaverEdit& edit : {AddXScreensaverProgram(c.text, kDefaults, kOurs),
                                         RemoveXScreensaverProgram(c.text, kOurs.command)}) {
        EXPECT_FALSE(edit.ok);
        EXPECT_EQ(edit.error.rfind(c.line + ":", 0), 0u) << edit.error;
    }
    EXPECT_FALSE(ReadXScreensaverPrograms(c.text).ok);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedTable,
    ::testing::Values(
        DamagedCase{"a continuation lost in the middle of the list",
                    "mode: one\nprograms: \\\n  maze --root \\n\n  fishsaver --root \\n\\\n\n",
                    "line 4"},
        DamagedCase{
            "a continuation lost before an entry with a visual, whose colon makes it look like a "
            "setting",
            "programs: \\\n  maze --root \\n\n  bsod --root \\n\\\n- GL: superquadrics --root "
            "\\n\\\n\n",
            "line 3"},
        DamagedCase{"a NUL byte",
                    std::string("mode: one\nlock: False\nprograms: maze\0 --root\n", 45), "line 3"},
        DamagedCase{"two lists", "programs: maze --root\nlock: False\nPrograms: bsod --root\n",
                    "line 3"},
        DamagedCase{"a name without its closing quote",
                    "programs: \\\n  maze --root \\n\\\n  \"TOLVA Fish fishsaver --root \\n\\\n\n",
                    "line 3"},
        DamagedCase{"a picture saved under the name",
                    std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 3"}));

TEST(IsPlainCommandWord, TakesPathsAndRefusesShellCharacters)
{
    // Besides letters and digits, these words cover the slash, dot, dash, underscore, plus, comma,
    // colon, at sign, percent and equals sign.
    for (const char* word : {"fishsaver", "/usr/bin/fishsaver", "/home/ann/.local/bin/fish-saver_2",
                             "/opt/a+b,c:d@e%f=g/fishsaver"})
        EXPECT_TRUE(IsPlainCommandWord(word)) << word;
    // A word with a blank, a quote or a shell character is refused as a whole, and so is the empty
    // word. A backslash or a line break would also upset the programs list, where both have a
    // meaning.
    for (const char* word :
         {"", "/home/ann/my bin/fishsaver", "/tmp/x;reboot", "/tmp/$(id)", "/tmp/a'b", "/tmp/a\"b",
          "/tmp/a\\b", "/tmp/`x`", "/tmp/a\nb", "/tmp/a|b", "/tmp/~x&"})
        EXPECT_FALSE(IsPlainCommandWord(word)) << word;
}

}
}
