// SPDX-License-Identifier: MIT
#include "core/config/DialogModel.h"

#include "core/settings/ProfileFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fish {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

// Runs DialogModel against a real settings file in a temporary folder: what Load makes of missing
// and odd values, how the thumbnail follows the background selection, and what Save writes. Loaded
// removes the old file and uses a new model on each call, so cases can share one folder without
// affecting each other; a null text stands for no file. In the thumbnail test the order of calls
// matters, because a draw moves the model's random state on.
DialogValues Loaded(const TempDir& dir, const char* file)
{
    const std::string path = dir.File("OrlaniSaver.ini");
    std::filesystem::remove(path);
    if (file)
        WriteText(path, file);
    DialogModel model;
    model.Load(path);
    return model.Values;
}

TEST(DialogModelTest, LoadReadsTheFileWithItsQuirks)
{
    TempDir dir;
    struct Case {
        const char* file;
        DialogValues values;
        const char* what;
    };
    // The values stand in the order speed, sound, bubbles, submarine, diver, background, message,
    // picture. Speed is held within 1 to 10 and background within -1 to 3, so 25 becomes 10 and -5
    // becomes -1.
    const Case cases[] = {
        {nullptr, {2, true, true, true, true, 0, "", ""}, "no file: the defaults"},
        {"[Settings]\nSpeed=0\n", {1, true, true, true, true, 0, "", ""}, "speed 0 shows 1"},
        {"[Settings]\nSpeed=25\n", {10, true, true, true, true, 0, "", ""}, "speed 25 shows 10"},
        {"[Settings]\nBackground=7\n", {2, true, true, true, true, 3, "", ""}, "7 selects Random"},
        {"[Settings]\nBackground=-5\n",
         {2, true, true, true, true, -1, "", ""},
         "-5 selects nothing"},
        {"[settings]\nENABLE SOUND=0\nshow bubbles=0\nShow Submarine=0\nShow diver=0\n",
         {2, false, false, false, false, 0, "", ""},
         "keys in any case"},
        {"[Settings]\nSpeed=abc\nShow diver=yes\n",
         {2, true, true, true, true, 0, "", ""},
         "values that are no numbers read as the defaults"},
        {"[Settings]\nMessage=Hello, fish!\nCustom picture=C:\\pics\\sea.bmp\n",
         {2, true, true, true, true, 0, "Hello, fish!", "C:\\pics\\sea.bmp"},
         "the texts as they stand"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Loaded(dir, c.file), c.values) << c.what;
}

TEST(DialogModelTest, TheThumbnailFollowsTheSelectionAndRandomNeverShowsTheThird)
{
    TempDir dir;
    const std::string path = dir.File("OrlaniSaver.ini");
    WriteText(path, "[Settings]\nBackground=3\n");
    DialogModel model;
    model.Load(path);
    // The selection and the load's end each draw once from state 0: 0 both times.
    EXPECT_EQ(model.Thumbnail(), 0);
    EXPECT_EQ(model.Random().RandomState(), 134775814u) << "two draws from state 0";

    // The unchanged state on the next line proves that no draw took place; the thumbnail alone
    // could not show it, since a new draw may give the same picture.
    EXPECT_FALSE(model.SelectBackground(3)) << "the selected button again: nothing happens";
    EXPECT_EQ(model.Random().RandomState(), 134775814u);
    EXPECT_TRUE(model.SelectBackground(2));
    EXPECT_EQ(model.Thumbnail(), 2);
    EXPECT_TRUE(model.SelectBackground(3));
    EXPECT_EQ(model.Thumbnail(), 1) << "the next draw of the sequence";
    // Random picks between pictures 0 and 1; picture 2 appears only when it is selected itself.
    for (int i = 0; i < 50; ++i) {
        model.DrawThumbnail();
        EXPECT_LT(model.Thumbnail(), 2);
        EXPECT_GE(model.Thumbnail(), 0);
    }
    // Out of range below is brought to -1, the same as when Load meets -5.
    EXPECT_TRUE(model.SelectBackground(-9));
    EXPECT_EQ(model.Values.Background, -1);
    EXPECT_EQ(model.Thumbnail(), -1) << "nothing selected: a white preview";
}

TEST(DialogModelTest, SaveWritesEveryValueInTheDialogsOrder)
{
    TempDir dir;
    const std::string path = dir.File("OrlaniSaver.ini");
    DialogModel model;
    // The message holds an equals sign, a semicolon and quotes. They are written without escapes,
    // and reading must split the line at its first equals sign to get the text back.
    model.Values = {10, false, true, false, true, -1, "a=b; \"c\"", "/tmp/x.bmp"};
    model.Save(path);
    EXPECT_EQ(ReadText(path),
              "[Settings]\nSpeed=10\nEnable Sound=0\nShow bubbles=1\n"
              "Show submarine=0\nShow diver=1\nBackground=-1\n"
              "Message=a=b; \"c\"\nCustom picture=/tmp/x.bmp\n");
    DialogModel again;
    again.Load(path);
    EXPECT_EQ(again.Values, model.Values) << "what is saved loads back";
}

TEST(DialogModelTest, ARefusedWriteThrowsAndLeavesTheFileAsItWas)
{
    TempDir dir;
    // A file where the settings folder should be: nothing can be written below it.
    WriteText(dir.File("blocker"), "mine");
    const std::string path = dir.File("blocker/OrlaniSaver.ini");
    DialogModel model;
    EXPECT_THROW(model.Save(path), EIniFileException);
    // The failed save must not have replaced the blocking file with a folder.
    EXPECT_EQ(ReadText(dir.File("blocker")), "mine");
}

}
}
