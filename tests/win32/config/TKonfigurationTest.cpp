// SPDX-License-Identifier: MIT
#include "win32/config/TKonfiguration.h"

#include "core/assets/AssetCatalog.h"
#include "support/SettingsFiles.h"
#include "support/TempDir.h"
#include "support/Windows.h"
#include "win32/app/Application.h"
#include "win32/settings/SettingsLocation.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fish::win32 {
namespace {

using namespace std::chrono_literals;
using test::ReadText;
using test::WriteText;

// The thumbnail `index` shrunk into the designed 101 x 80 preview, as the dialog should show it.
Bitmap ExpectedPreview(int index)
{
    // EXPECT_TRUE rather than ASSERT_TRUE is used below because gtest's ASSERT macros return from
    // the function without a value, which a function returning a Bitmap cannot do.
    Bitmap thumbnail;
    Bitmap preview(101, 80);
    EXPECT_TRUE(EmbeddedAssets().PrevImgList.GetBitmap(index, thumbnail));
    // StretchDraw fills the whole 101 x 80 area, so the thumbnail's own proportions are not kept.
    // The comparison is pixel for pixel, so the dialog has to scale in the same way to match.
    preview.StretchDraw(thumbnail, preview.Bounds());
    return preview;
}

// Which thumbnail the preview shows: 0, 1 or 2, -1 for plain white, -2 for anything else.
int ShownThumbnail(const TKonfiguration& dialog)
{
    // The first match wins: if two thumbnails shrank to the same pixels, the lower index would be
    // reported.
    for (int i = 0; i < 3; ++i) {
        if (dialog.PreviewPicture() == ExpectedPreview(i))
            return i;
    }
    // A Bitmap starts out white, so an untouched one of the preview's size serves as the plain
    // white case.
    Bitmap white(101, 80);
    return dialog.PreviewPicture() == white ? -1 : -2;
}

std::string TextOf(HWND control)
{
    // The buffer is zeroed, so an empty control gives an empty string. Text beyond 4095 characters
    // would be cut, which is why the long message test asks for the length instead of using this.
    char text[4096] = {};
    GetWindowTextA(control, text, sizeof text);
    return text;
}

bool Checked(HWND box)
{
    return SendMessageA(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int Speed(const TKonfiguration& dialog)
{
    return static_cast<int>(SendMessageA(dialog.SpeedBar, TBM_GETPOS, 0, 0));
}

// A click on a static control that reports clicks, as the mouse gives it.
void ClickLabel(HWND label)
{
    // The button-up follows at the same point inside the label, so the pair counts as one complete
    // click. SendMessageA returns only after each message is handled, so the effect can be checked
    // straight afterwards.
    SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// gtest builds a new fixture object for every test, so `files` is set up before the test body and
// released after it, and no test sees settings written by another.
class TKonfigurationTest : public ::testing::Test {
protected:
    // Replaces the user's file with one [Settings] section. The body must hold whole "Key=value"
    // lines, each with its own newline.
    void WriteSettings(const std::string& body)
    {
        WriteText(UserIniFileName(), "[Settings]\n" + body);
    }

    test::ScopedSettingsFiles files;
};

// No file is written first, so the controls can only show the built-in defaults. OK then writes
// all eight keys, including those nobody touched.
TEST_F(TKonfigurationTest, WithoutAFileTheDefaultsShowAndOKWritesThemAll)
{
    TKonfiguration dialog;
    ASSERT_NE(dialog.Handle(), nullptr);
    EXPECT_EQ(Speed(dialog), 2);
    for (HWND box : {dialog.EnableSoundCheck, dialog.ShowBubblesCheck, dialog.ShowSubmarineCheck,
                     dialog.ShowDiverCheck})
        EXPECT_TRUE(Checked(box));
    EXPECT_EQ(dialog.BackgroundIndex(), 0);
    EXPECT_TRUE(Checked(dialog.BackgroundButtons[0]));
    EXPECT_EQ(ShownThumbnail(dialog), 0);
    EXPECT_EQ(TextOf(dialog.MessageEdit), "");
    EXPECT_EQ(TextOf(dialog.CustomPicEdit), "");
    EXPECT_FALSE(std::filesystem::exists(UserIniFileName())) << "opening the dialog wrote the file";

    dialog.OKButtonClick();
    // The whole file is compared, which fixes the order and spelling of the keys, the 1 and 0 for
    // check boxes, and that empty texts keep their key with nothing after the equals sign.
    EXPECT_EQ(
        ReadText(UserIniFileName()),
        "[Settings]\nSpeed=2\nEnable Sound=1\nShow bubbles=1\nShow submarine=1\nShow diver=1\n"
        "Background=0\nMessage=\nCustom picture=\n");
    EXPECT_FALSE(std::filesystem::exists(IniFileName()))
        << "the Windows directory is never written";
    EXPECT_FALSE(IsWindow(dialog.Handle())) << "OK closes the dialog";
}

TEST_F(TKonfigurationTest, EditedValuesAreWrittenAsTheControlsShowThem)
{
    TKonfiguration dialog;
    // TBM_SETPOS moves the bar without sending the dialog a scroll notification, so the saved 5
    // has to come from the bar's position and not from a tracked change.
    SendMessageA(dialog.SpeedBar, TBM_SETPOS, TRUE, 5);
    // BM_CLICK acts as a press and release, so the box toggles from its default and the dialog is
    // notified. Enable Sound therefore goes from 1 to 0, as Show submarine does below.
    SendMessageA(dialog.EnableSoundCheck, BM_CLICK, 0, 0);
    SendMessageA(dialog.ShowSubmarineCheck, BM_CLICK, 0, 0);
    SendMessageA(dialog.BackgroundButtons[2], BM_CLICK, 0, 0);
    SetWindowTextA(dialog.MessageEdit, "Hello fish");
    SetWindowTextA(dialog.CustomPicEdit, "C:\\reef picture.bmp");
    // Checked before OK, because the preview has to follow the chosen button at once and not only
    // after saving.
    EXPECT_EQ(ShownThumbnail(dialog), 2);
    dialog.OKButtonClick();
    EXPECT_EQ(
        ReadText(UserIniFileName()),
        "[Settings]\nSpeed=5\nEnable Sound=0\nShow bubbles=1\nShow submarine=0\nShow diver=1\n"
        "Background=2\nMessage=Hello fish\nCustom picture=C:\\reef picture.bmp\n");
}

TEST_F(TKonfigurationTest, ValuesOutsideTheControlsRangesAreClampedAndSavedClamped)
{
    struct Case {
        const char* stored;
        int speed;
        int background;
        int thumbnail;
    };
    // Speed 0 rises to 1 and Background 7 falls to 3, the Random button, whose first draw shows
    // thumbnail 0. Speed 25 falls to 10 and Background -5 rises to -1, which shows plain white.
    // "$A" is read as hexadecimal, giving 10.
    const Case cases[] = {
        {"Speed=0\nBackground=7\n", 1, 3, 0},
        {"Speed=25\nBackground=-5\n", 10, -1, -1},
        {"Speed=$A\nBackground=2\n", 10, 2, 2},
    };
    for (const Case& c : cases) {
        WriteSettings(c.stored);
        TKonfiguration dialog;
        EXPECT_EQ(Speed(dialog), c.speed) << c.stored;
        EXPECT_EQ(dialog.BackgroundIndex(), c.background) << c.stored;
        EXPECT_EQ(ShownThumbnail(dialog), c.thumbnail) << c.stored;
        // Saving without any edit shows that the clamped value, not the stored one, goes back to
        // the file: a stored Speed=25 comes out as Speed=10.
        dialog.OKButtonClick();
        const std::string saved = ReadText(UserIniFileName());
        // The newline is part of the search, since "Speed=1" alone would also be found in
        // "Speed=10".
        EXPECT_NE(saved.find("Speed=" + std::to_string(c.speed) + "\n"), std::string::npos)
            << saved;
        EXPECT_NE(saved.find("Background=" + std::to_string(c.background) + "\n"),
                  std::string::npos)
            << saved;
    }
}

// "Random" shows the first or the second thumbnail from the unseeded generator: the first twice
// when the dialog opens, the second when Random is chosen again; never the third.
TEST_F(TKonfigurationTest, RandomDrawsFromTheUnseededGeneratorAndNeverShowsTheThird)
{
    WriteSettings("Background=3\n");
    TKonfiguration dialog;
    EXPECT_EQ(ShownThumbnail(dialog), 0);
    // Choosing a fixed background first makes the next click on Random a real change of selection,
    // and only such a change draws from the generator.
    SendMessageA(dialog.BackgroundButtons[0], BM_CLICK, 0, 0);
    EXPECT_EQ(ShownThumbnail(dialog), 0);
    SendMessageA(dialog.BackgroundButtons[3], BM_CLICK, 0, 0);
    EXPECT_EQ(ShownThumbnail(dialog), 1);
    // The generator's state is compared as well as the picture, because a new draw could happen to
    // give the same thumbnail.
    const std::uint32_t state = dialog.Random().RandomState();
    SendMessageA(dialog.BackgroundButtons[3], BM_CLICK, 0, 0);
    EXPECT_EQ(dialog.Random().RandomState(), state)
        << "clicking the selected button again draws nothing";
    // Each round leaves Random and comes back, so each one makes a new draw; clicking button 3
    // twenty times in a row would test nothing.
    for (int i = 0; i < 20; ++i) {
        SendMessageA(dialog.BackgroundButtons[1], BM_CLICK, 0, 0);
        SendMessageA(dialog.BackgroundButtons[3], BM_CLICK, 0, 0);
        EXPECT_NE(ShownThumbnail(dialog), 2);
    }
}

TEST_F(TKonfigurationTest, SettingsOfTheWindowsDirectoryShowUntilTheUserSaves)
{
    // Only the file in the Windows directory exists here, so the dialog has to fall back on it.
    // The oddly cased key checks that names are matched without regard to case.
    WriteText(IniFileName(), "[Settings]\nSpeed=8\nenable SOUND=0\nMessage=from before\n");
    TKonfiguration dialog;
    EXPECT_EQ(Speed(dialog), 8);
    EXPECT_FALSE(Checked(dialog.EnableSoundCheck)) << "the sound key is found in any case";
    EXPECT_EQ(TextOf(dialog.MessageEdit), "from before");
    dialog.OKButtonClick();
    EXPECT_NE(ReadText(UserIniFileName()).find("Message=from before\n"), std::string::npos);
    // The older file must keep its exact bytes, odd casing included: saving goes to the user's
    // file alone.
    EXPECT_EQ(ReadText(IniFileName()),
              "[Settings]\nSpeed=8\nenable SOUND=0\nMessage=from before\n");
}

TEST_F(TKonfigurationTest, ALongMessageShowsItsFirst2047Characters)
{
    // 3000 characters are stored and 2047 must reach the edit control, so the last 953 are dropped
    // without an error.
    WriteSettings("Message=" + std::string(3000, 'm') + "\n");
    TKonfiguration dialog;
    EXPECT_EQ(GetWindowTextLengthA(dialog.MessageEdit), 2047);
}

TEST_F(TKonfigurationTest, CancelAndEscapeLeaveTheFileAsItWas)
{
    // Speed differs from the default and there is a comment line, so even a rewrite that kept the
    // values could be noticed in the byte for byte comparison.
    const std::string before = "[Settings]\nSpeed=3\n; my note\n";
    WriteText(UserIniFileName(), before);
    // 0 stands for clicking the Cancel button and IDCANCEL for the Escape key. Both rounds share
    // one file, so the second also relies on the first having left it alone.
    for (WPARAM command : {WPARAM(0), WPARAM(IDCANCEL)}) {
        TKonfiguration dialog;
        // Both controls are changed first; without an edit, a cancel that saved the old values
        // would be harder to tell from one that saved nothing.
        SendMessageA(dialog.SpeedBar, TBM_SETPOS, TRUE, 9);
        SendMessageA(dialog.ShowDiverCheck, BM_CLICK, 0, 0);
        if (command == IDCANCEL)
            SendMessageA(dialog.Handle(), WM_COMMAND, IDCANCEL, 0); // what Escape sends
        else
            SendMessageA(dialog.CancelButton, BM_CLICK, 0, 0);
        EXPECT_FALSE(IsWindow(dialog.Handle()));
        EXPECT_EQ(ReadText(UserIniFileName()), before);
    }
}

TEST_F(TKonfigurationTest, ARefusedWriteShowsTheErrorBoxAndTheDialogStays)
{
    WriteSettings("Speed=3\n");
    // The file stays readable but can no longer be written, so the dialog still loads Speed=3 and
    // only the save fails.
    std::filesystem::permissions(UserIniFileName(), std::filesystem::perms::owner_read);
    TKonfiguration dialog;
    std::string said;
    // This has to be scheduled before the click on OK, because the error box runs its own message
    // loop and OKButtonClick does not return until the box is closed.
    test::RunLater(300ms, [&] {
        HWND box = test::FindOwnWindow("#32770", kApplicationTitle);
        if (!box)
            return;
        said = test::MessageBoxText(box);
        // The box is answered with a posted message, after its text has been read, which lets
        // OKButtonClick return. If no box was found, `said` stays empty and the comparison below
        // fails.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    dialog.OKButtonClick();
    EXPECT_EQ(said, "Unable to write to " + UserIniFileName() + ".");
    EXPECT_TRUE(IsWindow(dialog.Handle())) << "the dialog must stay open";
    EXPECT_EQ(ReadText(UserIniFileName()), "[Settings]\nSpeed=3\n");
}

TEST_F(TKonfigurationTest, TheLinksGoToTheOpenerUnencoded)
{
    std::vector<std::string> opened;
    // The callback refers to `dialog` inside that variable's own initialiser. This works because
    // the test clicks only after the constructor has returned, so the handle is valid by then.
    TKonfiguration dialog(nullptr, false, [&](void* owner, const std::string& target) {
        EXPECT_EQ(owner, dialog.Handle());
        opened.push_back(target);
    });
    ClickLabel(dialog.eMailAdrLabel);
    ClickLabel(dialog.HomepageAdrLabel);
    SendMessageA(dialog.PayPalBtn, BM_CLICK, 0, 0);
    const std::string email = MakerEmail();
    // Only the @ in the payment link is written as %40. The mail link keeps its plain address and
    // the space in "No subject", so the opener receives the text exactly as composed.
    std::string business = email;
    business.replace(business.find('@'), 1, "%40");
    // Comparing the whole list checks the order of the targets too, and that each click opened
    // exactly one.
    EXPECT_EQ(opened,
              (std::vector<std::string>{
                  "mailto:" + email + "?subject=No subject", "http://" + MakerHomepageHost(),
                  "https://" + PaymentHost() + "/xclick/business=" + business +
                      "&item_name=Orlani Screensaver+Donation&no_note=1&tax=0&currency_code=USD"}));
    EXPECT_TRUE(IsWindow(dialog.Handle()));
}

// At 96 dots per inch the dialog has its designed client area and places.
TEST_F(TKonfigurationTest, TheLayoutIsTheDesignedOne)
{
    TKonfiguration dialog;
    // The numbers below are in pixels at 96 dots per inch, so the test stops here at any other
    // density rather than failing on every place.
    ASSERT_EQ(GetDpiForWindow(dialog.Handle()), 96u) << "the test expects an ordinary density";
    RECT client{};
    GetClientRect(dialog.Handle(), &client);
    EXPECT_EQ(client.right, 408);
    EXPECT_EQ(client.bottom, 458);
    // Gives a control's left, top, width and height in the dialog's client area, so the window's
    // frame, caption and position on the screen do not matter.
    auto placeOf = [&](HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        // A RECT is laid out as two POINTs, so the count of 2 converts both corners from the
        // screen (nullptr) to the dialog's client area.
        MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&r), 2);
        return std::vector<long>{r.left, r.top, r.right - r.left, r.bottom - r.top};
    };
    EXPECT_EQ(placeOf(dialog.OKButton), (std::vector<long>{152, 416, 121, 33}));
    EXPECT_EQ(placeOf(dialog.CancelButton), (std::vector<long>{288, 416, 113, 33}));
    EXPECT_EQ(placeOf(dialog.SpeedBar), (std::vector<long>{24, 48, 369, 25}));
    // The image is 101 x 80, the same size ExpectedPreview draws; the two have to change together.
    EXPECT_EQ(placeOf(dialog.PrevImage), (std::vector<long>{298, 103, 101, 80}));
    EXPECT_EQ(placeOf(dialog.MessageEdit), (std::vector<long>{16, 208, 377, 21}));
    EXPECT_EQ(placeOf(dialog.CustomPicFindButton), (std::vector<long>{360, 256, 33, 21}));
    EXPECT_EQ(placeOf(dialog.PayPalBtn), (std::vector<long>{154, 292, 249, 104}));
    char caption[128] = {};
    GetWindowTextA(dialog.Handle(), caption, sizeof caption);
    EXPECT_STREQ(caption, "TOLVA's Orlani Screensaver 1.1a");
    const LONG_PTR style = GetWindowLongPtrA(dialog.Handle(), GWL_STYLE);
    // The mask gives a nonzero value if even one of the three styles is set, so all of them must
    // be absent.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX))
        << "a fixed dialog frame";
    EXPECT_TRUE(style & WS_SYSMENU) << "with a close box";
}

// Moved to a monitor of 144 dots per inch, the dialog scales every place and its preview, and
// draws the thumbnail it showed again without a new draw from the generator.
TEST_F(TKonfigurationTest, AnotherDensityScalesTheLayoutAndDrawsNothingNew)
{
    // Random is the one choice where repainting could go wrong by drawing a new number. The first
    // draw shows thumbnail 0, which the end of the test relies on.
    WriteSettings("Background=3\n");
    TKonfiguration dialog;
    const Bitmap before = dialog.PreviewPicture();
    const std::uint32_t state = dialog.Random().RandomState();
    // The designed client area at one and a half times its size: 408 becomes 612 and 458 becomes
    // 687.
    RECT suggested{0, 0, 612, 687};
    // The two words of wParam are the new horizontal and vertical density, and lParam points to
    // the suggested window rectangle, as Windows sends them. The call is synchronous, so a local
    // RECT lives long enough.
    SendMessageA(dialog.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    RECT ok{};
    GetWindowRect(dialog.OKButton, &ok);
    MapWindowPoints(nullptr, dialog.Handle(), reinterpret_cast<POINT*>(&ok), 2);
    // From 96 to 144 everything grows by 1.5: 152 gives 228 and 416 gives 624. The width 121 gives
    // 181.5 and the height 33 gives 49.5, and these halves are rounded up to 182 and 50.
    EXPECT_EQ(ok.left, 228);
    EXPECT_EQ(ok.top, 624);
    EXPECT_EQ(ok.right - ok.left, 182);
    EXPECT_EQ(ok.bottom - ok.top, 50);
    EXPECT_EQ(dialog.Random().RandomState(), state);
    Bitmap thumbnail;
    dialog.PrevImgList.GetBitmap(0, thumbnail);
    // 101 x 1.5 is 151.5, rounded up to 152, and 80 x 1.5 is 120. The expected picture is scaled
    // from the full thumbnail, so enlarging the old 101 x 80 preview would not match.
    Bitmap expected(152, 120);
    expected.StretchDraw(thumbnail, expected.Bounds());
    EXPECT_EQ(before, ExpectedPreview(0));
    EXPECT_EQ(dialog.PreviewPicture(), expected) << "the same thumbnail, at the new size";
}

}
}
