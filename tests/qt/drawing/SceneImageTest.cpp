// SPDX-License-Identifier: MIT
#include "qt/drawing/SceneImage.h"

#include "support/QtApp.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace fish {
namespace {

// Checks the two ways between bitmaps and Qt images: viewing a Bitmap as a QImage over the same
// memory, and loading a picture file into a Bitmap. Files are made in a temporary directory that
// belongs to the single test. Loading gives a Result that holds either the bitmap or an error
// text, and the last test also fixes the wording of that text.
class SceneImageTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureApplication(); }
    test::TempDir dir;
};

TEST_F(SceneImageTest, WrappingSharesThePixels)
{
    Bitmap bitmap(5, 3);
    bitmap.Set(4, 2, Rgb(10, 20, 30));
    // The cast picks the overload for const bitmaps; the writable one follows below.
    const QImage view = WrapBitmap(static_cast<const Bitmap&>(bitmap));
    // constBits() is used because bits() may detach the image and return the address of a copy.
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(bitmap.Pixels()));
    EXPECT_EQ(view.format(), QImage::Format_RGB32);
    EXPECT_EQ(view.size(), QSize(5, 3));
    EXPECT_EQ(view.pixel(4, 2), qRgb(10, 20, 30));
    // A pixel that was never set is white, the colour a new Bitmap starts with.
    EXPECT_EQ(view.pixel(0, 0), qRgb(255, 255, 255));

    QImage writable = WrapBitmap(bitmap);
    writable.setPixel(1, 1, qRgb(1, 2, 3));
    EXPECT_EQ(bitmap.At(1, 1), Rgb(1, 2, 3));
}

TEST_F(SceneImageTest, CustomPictures)
{
    QImage picture(7, 4, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    picture.setPixel(6, 3, qRgb(1, 2, 3));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("sea.bmp")), "BMP"));
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("sea.png")), "PNG"));
    test::WriteText(dir.File("broken.bmp"), "BM this is no bitmap");
    test::WriteText(dir.File("notes.txt"), "hello");

    // Both formats keep colours exactly, so the pixels can be compared without tolerance.
    for (const char* name : {"sea.bmp", "sea.png"}) {
        const Result<Bitmap> loaded = LoadCustomPicture(dir.File(name));
        ASSERT_TRUE(loaded) << name << ": " << loaded.Error();
        EXPECT_EQ(loaded->Width(), 7);
        EXPECT_EQ(loaded->Height(), 4);
        EXPECT_EQ(loaded->At(0, 0), Rgb(200, 100, 50));
        EXPECT_EQ(loaded->At(6, 3), Rgb(1, 2, 3));
    }
    // A directory and an empty path must fail in the same way as missing or damaged files.
    for (const std::string& path : {dir.File("missing.bmp"), dir.File("broken.bmp"),
                                    dir.File("notes.txt"), dir.Path().string(), std::string()})
        EXPECT_FALSE(LoadCustomPicture(path)) << path;
}

// The saver loads the picture with the display already switched: nothing named there may hold it.
TEST_F(SceneImageTest, CustomPicturesThatWouldBlockOrFloodAreRefusedAtOnce)
{
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here.
    ASSERT_EQ(mkfifo(dir.File("fifo.bmp").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir.File("zero.bmp"));
    std::filesystem::create_symlink("/dev/urandom", dir.File("random.bmp"));
    test::WriteText(dir.File("huge.bmp"), "BM");
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(dir.File("huge.bmp"), kCustomPictureLimit + 1); // sparse

    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"fifo.bmp", "is not a regular file"},   {"zero.bmp", "is not a regular file"},
        {"random.bmp", "is not a regular file"}, {"huge.bmp", "is larger than 67108864 bytes"},
        {"missing.bmp", "does not exist"},
    };
    for (const auto& c : cases) {
        const Result<Bitmap> loaded = LoadCustomPicture(dir.File(c.name));
        EXPECT_FALSE(loaded) << c.name;
        // The error names the path as it was given, not the device that a link leads to.
        EXPECT_EQ(loaded.Error(), dir.File(c.name) + " " + c.why);
    }
}

}
}
