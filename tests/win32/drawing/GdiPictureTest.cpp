// SPDX-License-Identifier: MIT
#include "win32/drawing/GdiPicture.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace fish::win32 {
namespace {

using test::TempDir;
using test::WriteText;

// A BMP file of the given depth (24, or 8 with a palette of grey levels), bottom-up rows.
std::string BmpFile(int width, int height, int depth, const std::function<Pixel(int, int)>& colour)
{
    // BMP rows are padded to a multiple of 4 bytes: 7 pixels of 24 bits take 21 bytes and are
    // stored as 24, and 6 pixels of 8 bits are stored as 8.
    const int stride = ((width * depth / 8) + 3) & ~3;
    const int paletteSize = depth == 8 ? 256 * 4 : 0;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;
    // The pixels begin after both headers and the palette: at byte 54 for 24 bits, and at 54 +
    // 1024 = 1078 for 8 bits.
    file.bfOffBits = sizeof file + sizeof info + static_cast<DWORD>(paletteSize);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
    info.biSize = sizeof info;
    info.biWidth = width;
    // A positive height is what marks the rows as stored bottom-up; the row arithmetic below
    // depends on it.
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(depth);
    // Zero-filling also provides the row padding and the fourth, reserved byte of each palette
    // entry. The header fields left at zero mean no compression and a full palette.
    std::string bytes(file.bfSize, '\0');
    std::memcpy(bytes.data(), &file, sizeof file);
    std::memcpy(bytes.data() + sizeof file, &info, sizeof info);
    // Entry i gets i in its three colour bytes, so an 8-bit pixel's index is also its grey level.
    for (int i = 0; i < paletteSize / 4; ++i)
        std::memset(bytes.data() + sizeof file + sizeof info + i * 4, i, 3);
    for (int y = 0; y < height; ++y) {
        // Row 0 of the picture goes last in the file: with a height of 5, y = 0 is written at
        // stored row 4.
        char* row = bytes.data() + file.bfOffBits + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const Pixel p = colour(x, y);
            if (depth == 8) {
                row[x] = static_cast<char>(p & 0xFF);
            } else {
                // The lowest byte of the Pixel goes first, where a BMP expects blue, followed by
                // green and red.
                row[x * 3] = static_cast<char>(p & 0xFF);
                row[x * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
                row[x * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
            }
        }
    }
    return bytes;
}

TEST(GdiPictureTest, BitmapFilesOfAnyDepthLoadPixelForPixel)
{
    TempDir dir;
    // A width of 7 needs 3 bytes of padding per row, so a loader that ignored the padding would
    // skew the picture and miss the corner pixel checked below.
    WriteText(dir.File("true.bmp"), BmpFile(7, 5, 24, [](int x, int y) {
                  return Rgb(std::uint8_t(x * 30), std::uint8_t(y * 40), 200);
              }));
    WriteText(dir.File("grey.bmp"),
              BmpFile(6, 3, 8, [](int x, int y) { return Pixel(x * 40 + y); }));
    const auto truecolour = LoadCustomPicture(dir.File("true.bmp"));
    ASSERT_TRUE(truecolour.has_value());
    EXPECT_EQ(truecolour->Width(), 7);
    EXPECT_EQ(truecolour->Height(), 5);
    EXPECT_EQ(truecolour->At(0, 0), Rgb(0, 0, 200));
    // The last column and row give 6 x 30 = 180 and 4 x 40 = 160.
    EXPECT_EQ(truecolour->At(6, 4), Rgb(180, 160, 200));
    const auto grey = LoadCustomPicture(dir.File("grey.bmp"));
    ASSERT_TRUE(grey.has_value());
    // The index is 5 x 40 + 2 = 202, and the grey palette turns it into the same value in all
    // three colours.
    EXPECT_EQ(grey->At(5, 2), Rgb(202, 202, 202));
}

// The settings name the picture in the system's code page; a name with a letter beyond ASCII
// (here an "a" with two dots) is found all the same.
TEST(GdiPictureTest, ANameInTheSystemsCodePageIsFound)
{
    TempDir dir;
    const std::wstring wide = dir.Path().wstring() + L"\\Bild \u00E4.bmp";
    const std::string bytes = BmpFile(3, 2, 24, [](int, int) { return Rgb(10, 20, 30); });
    // The file is created through the wide-character call, so its name on disk is right whatever
    // the code page is; only the loader has to deal with the converted name.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The file was opened without sharing, so it has to be closed before the loader can open it.
    CloseHandle(file);
    char ansi[MAX_PATH] = {};
    BOOL lossy = FALSE;
    // The length of -1 converts the terminating zero as well. `lossy` becomes TRUE if a character
    // had to be replaced by the default one, and the name would then no longer be that of the
    // file.
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, ansi, MAX_PATH, nullptr, &lossy);
    ASSERT_FALSE(lossy) << "the system's code page has no such letter";
    const auto picture = LoadCustomPicture(ansi);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->At(2, 1), Rgb(10, 20, 30));
}

TEST(GdiPictureTest, WhatIsNoPictureGivesNone)
{
    TempDir dir;
    WriteText(dir.File("text.bmp"), "just some text, not a picture");
    std::string truncated = BmpFile(40, 40, 24, [](int, int) { return kWhite; });
    // The whole file would be 54 + 40 x 120 = 4854 bytes. The first 200 keep both headers intact
    // but only 146 bytes of pixels, so the header alone must not be enough for success.
    truncated.resize(200);
    WriteText(dir.File("cut.bmp"), truncated);
    // A directory exists under its name just as a file does, so checking for existence alone would
    // let it through.
    std::filesystem::create_directory(dir.File("folder.bmp"));
    for (const char* name : {"text.bmp", "cut.bmp", "missing.bmp", "folder.bmp"})
        EXPECT_FALSE(LoadCustomPicture(dir.File(name)).has_value()) << name;
    EXPECT_FALSE(LoadCustomPicture("").has_value());
}

TEST(GdiPictureTest, KeyedPicturesTakeTheGroundWhereTheyAreTransparent)
{
    Bitmap picture(2, 2);
    picture.Set(0, 1, Rgb(255, 0, 255)); // bottom-left: the transparent colour
    picture.Set(1, 0, Rgb(255, 0, 255));
    picture.Set(0, 0, Rgb(1, 2, 3));
    // Doubling the size turns each source pixel into a 2 x 2 block: (3, 0) comes from (1, 0) and
    // (0, 3) from (0, 1), both in the transparent colour and so showing the ground.
    const Bitmap shown = KeyedOnto(picture, Rgb(9, 9, 9), 4, 4);
    EXPECT_EQ(shown.At(0, 0), Rgb(1, 2, 3));
    EXPECT_EQ(shown.At(1, 1), Rgb(1, 2, 3)) << "scaled pixel for pixel, no blending";
    EXPECT_EQ(shown.At(3, 0), Rgb(9, 9, 9));
    EXPECT_EQ(shown.At(0, 3), Rgb(9, 9, 9));
    // This comes from (1, 1), which was never set and kept the Bitmap's initial white; it is not
    // the key colour, so it stays.
    EXPECT_EQ(shown.At(3, 3), kWhite);
}

}
}
