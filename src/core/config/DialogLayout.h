// SPDX-License-Identifier: MIT
#pragma once

// The settings dialog as it was designed, the same for every platform: its caption and texts, and
// the place of every control at 96 dots per inch (left, top, width, height, relative to the
// control's parent: the window, or the group box named in the comment). A platform scales them for
// the screen's density; check boxes may grow to fit their text in the face at hand, labels take
// the size of their text.

#include <array>
#include <cstdint>

namespace fish {

struct DialogPlace {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t W = 0;
    std::int32_t H = 0;
    bool operator==(const DialogPlace&) const = default;
};

// A control placed inside a group box, in the window's coordinates.
constexpr DialogPlace InWindow(DialogPlace box, DialogPlace inBox)
{
    return {box.X + inBox.X, box.Y + inBox.Y, inBox.W, inBox.H};
}

namespace DialogLayout {
inline constexpr std::int32_t ClientWidth = 408;
inline constexpr std::int32_t ClientHeight = 458;
inline constexpr std::int32_t FontHeight = 11; // pixels: 8 points at 96 dots per inch

inline constexpr DialogPlace SpeedBox{8, 8, 393, 73};
inline constexpr DialogPlace Image1{24, 16, 353, 17};   // in SpeedBox
inline constexpr DialogPlace SpeedBar{16, 40, 369, 25}; // in SpeedBox
inline constexpr DialogPlace EnableSoundCheck{8, 96, 89, 17};
inline constexpr DialogPlace OKButton{152, 416, 121, 33};
inline constexpr DialogPlace CancelButton{288, 416, 113, 33};
inline constexpr DialogPlace ShowBubblesCheck{8, 120, 97, 17};
inline constexpr DialogPlace ShowSubmarineCheck{8, 144, 113, 17};
inline constexpr DialogPlace BackgroundBox{144, 88, 137, 97};
inline constexpr DialogPlace PreviewBox{296, 88, 105, 97};
inline constexpr DialogPlace PrevImage{2, 15, 101, 80}; // in PreviewBox: its whole inside
inline constexpr DialogPlace ShowDiverCheck{8, 168, 113, 17};
inline constexpr DialogPlace MessageBox{8, 192, 393, 41};
inline constexpr DialogPlace MessageEdit{8, 16, 377, 21}; // in MessageBox
inline constexpr DialogPlace CustomPicBox{8, 240, 393, 41};
inline constexpr DialogPlace CustomPicEdit{8, 16, 337, 21};        // in CustomPicBox
inline constexpr DialogPlace CustomPicFindButton{352, 16, 33, 21}; // in CustomPicBox
inline constexpr DialogPlace PayPalBtn{154, 292, 249, 104};
inline constexpr DialogPlace AboutBox{8, 288, 137, 161};
inline constexpr DialogPlace CopyRightLabel{4, 24, 129, 33};   // in AboutBox
inline constexpr DialogPlace eMailLabel{4, 84, 28, 13};        // in AboutBox
inline constexpr DialogPlace eMailAdrLabel{4, 100, 122, 13};   // in AboutBox
inline constexpr DialogPlace HomepageLabel{4, 124, 55, 13};    // in AboutBox
inline constexpr DialogPlace HomepageAdrLabel{4, 140, 73, 13}; // in AboutBox

// The pictures on the find and donation buttons.
inline constexpr std::int32_t FolderGlyphSize = 13;
inline constexpr std::int32_t DonationGlyphWidth = 238;
inline constexpr std::int32_t DonationGlyphHeight = 94;

// The track bar's range and steps.
inline constexpr std::int32_t SpeedMin = 1;
inline constexpr std::int32_t SpeedMax = 10;
inline constexpr std::int32_t SpeedLineStep = 1;
inline constexpr std::int32_t SpeedPageStep = 2;
}

namespace DialogText {
inline constexpr const char* Caption = "TOLVA's Orlani Screensaver 1.1a";
inline constexpr const char* SpeedBox = "Speed";
inline constexpr const char* EnableSound = "Enable sound";
inline constexpr const char* OK = "OK";
inline constexpr const char* Cancel = "Cancel";
inline constexpr const char* ShowBubbles = "Show bubbles";
inline constexpr const char* ShowSubmarine = "Show submarine";
inline constexpr const char* BackgroundBox = "Use background";
inline constexpr std::array<const char*, 4> BackgroundChoices{"No. 1", "No. 2", "No. 3", "Random"};
inline constexpr const char* PreviewBox = "Preview";
inline constexpr const char* ShowDiver = "Show diver";
inline constexpr const char* MessageBox = "Message";
inline constexpr const char* CustomPicBox = "Custom Picture";
inline constexpr const char* FindPicture = "Find picture"; // the find button's tooltip
inline constexpr const char* AboutBox = "About";
inline constexpr const char* eMailLabel = "eMail:";
inline constexpr const char* HomepageLabel = "Homepage:";
// The file-open dialog's one filter: its description and its pattern.
inline constexpr const char* BitmapFilterName = "Bitmap files (*.bmp)";
inline constexpr const char* BitmapFilterPattern = "*.bmp";
}

}
