// SPDX-License-Identifier: MIT
#include "core/assets/AssetCatalog.h"
#include "core/assets/EmbeddedFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace fish {
namespace {

// Checks the art and sound built into the program, and what the loaders do when a file is missing
// or has the wrong size. The CarriedArtTest cases read the embedded catalog through one fixture,
// which skips them while the catalog lists problems. The loader tests pass in a function from file
// name to bytes, so a single file can be withheld or swapped while the rest stay real. The
// DecodeBackground tests depend on a picture kept between calls, so the order of their calls is
// part of what they test.
std::string Listed(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

// The carried art, as the program has it. Each test skips with the reason while a file is not
// there yet.
class CarriedArtTest : public ::testing::Test {
protected:
    const AssetCatalog& assets = EmbeddedAssets();

    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so incomplete art fails in
        // TheCarriedArtIsComplete instead of setting off a run of size mismatches here.
        if (!assets.Problems.empty())
            GTEST_SKIP() << "the carried art is not complete:" << Listed(assets.Problems);
    }

    struct NamedStrip {
        const char* name;
        // Refers into the catalog and copies nothing, so a NamedStrip must not outlive it.
        const ImageStrip& strip;
        StripShape shape;
    };
    // Gathers the 13 strips that need a transparent ground. The thumbnails in PrevImgList stay out
    // because they must have no transparent pixel at all, which has its own test.
    std::vector<NamedStrip> SceneStrips() const
    {
        std::vector<NamedStrip> out;
        // Fish are numbered from 1 but kFishStrips from 0, so fish 11 takes its name and shape
        // from entry 10.
        for (int n = 1; n <= 11; ++n)
            out.push_back({kFishStrips[std::size_t(n - 1)].File, assets.FishStrip(n),
                           kFishStrips[std::size_t(n - 1)]});
        out.push_back({"submarine", assets.SubImgList, kSubmarineStrip});
        out.push_back({"diver", assets.DiverImgList, kDiverStrip});
        return out;
    }
};

TEST(AssetCatalogTest, TheCarriedArtIsComplete)
{
    EXPECT_TRUE(EmbeddedAssets().Problems.empty()) << Listed(EmbeddedAssets().Problems);
}

TEST_F(CarriedArtTest, StripsHaveTheirFrameCountsAndSizes)
{
    // Entry n - 1 belongs to fish n, so fish 7 has 8 frames. The counts are written out here while
    // the fish sizes come from kFishStrips, so a changed frame count has to be changed in this
    // list too.
    const int counts[] = {4, 5, 3, 3, 5, 3, 8, 5, 8, 9, 9};
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(assets.FishStrip(n).Count(), counts[n - 1]) << "fish " << n;
        // Width is that of one frame, not of the whole file: fish1.png is 708 pixels wide and
        // holds 4 frames, which gives 177.
        EXPECT_EQ(assets.FishStrip(n).Width(), kFishStrips[std::size_t(n - 1)].Width)
            << "fish " << n;
        EXPECT_EQ(assets.FishStrip(n).Height(), kFishStrips[std::size_t(n - 1)].Height)
            << "fish " << n;
    }
    // Comparing addresses shows that FishStrip hands out the member itself, not a copy, and that
    // number 5 leads to the right one.
    EXPECT_EQ(&assets.FishStrip(5), &assets.FimgList5);
    EXPECT_EQ(assets.FImgList1.Width(), 177);
    EXPECT_EQ(assets.FImgList1.Height(), 63);
    EXPECT_EQ(assets.FImgList10.Width(), 25);
    EXPECT_EQ(assets.FImgList10.Height(), 39);
    EXPECT_EQ(assets.SubImgList.Count(), 2);
    EXPECT_EQ(assets.SubImgList.Width(), 122);
    EXPECT_EQ(assets.SubImgList.Height(), 99);
    EXPECT_EQ(assets.DiverImgList.Count(), 3);
    EXPECT_EQ(assets.DiverImgList.Width(), 126);
    EXPECT_EQ(assets.DiverImgList.Height(), 142);
    EXPECT_EQ(assets.PrevImgList.Count(), 3);
    EXPECT_EQ(assets.PrevImgList.Width(), 150);
    EXPECT_EQ(assets.PrevImgList.Height(), 113);
}

// Takes each frame through both of its forms: Colours holds black wherever the mask is
// transparent, while GetBitmap gives the bottom left pixel back as white.
TEST_F(CarriedArtTest, EverySpriteFrameIsKeyedOnATransparentBottomLeft)
{
    for (const NamedStrip& s : SceneStrips()) {
        for (std::int32_t f = 0; f < s.strip.Count(); ++f) {
            EXPECT_TRUE(s.strip.Transparent(f, 0, s.strip.Height() - 1))
                << s.name << " frame " << f;
            Bitmap picture;
            // An ASSERT, since the pixel read next needs a filled picture.
            ASSERT_TRUE(s.strip.GetBitmap(f, picture));
            EXPECT_EQ(picture.At(0, picture.Height() - 1), kWhite) << s.name << " frame " << f;
            // Black under the mask, and something to see in every frame.
            int opaque = 0;
            for (std::int32_t y = 0; y < s.strip.Height(); ++y) {
                for (std::int32_t x = 0; x < s.strip.Width(); ++x) {
                    if (s.strip.Transparent(f, x, y))
                        ASSERT_EQ(s.strip.Colours(f).At(x, y), kBlack) << s.name;
                    else
                        ++opaque;
                }
            }
            // Guards against a frame that is masked away almost entirely. For fish 1, 177 * 63 /
            // 10 is 1115 in whole numbers, so at least 1116 pixels must be opaque.
            EXPECT_GT(opaque, s.strip.Width() * s.strip.Height() / 10) << s.name << " frame " << f;
        }
    }
}

TEST_F(CarriedArtTest, PicturesHaveTheirSizes)
{
    EXPECT_EQ(assets.BubbleImage.Width(), 50);
    EXPECT_EQ(assets.BubbleImage.Height(), 178);
    EXPECT_TRUE(assets.BubbleImage.Transparent);
    // Pairs each picture with its catalogued shape, so that one loop checks the sizes and that,
    // unlike the bubble, none of them is drawn with a transparent ground.
    const std::pair<const Picture*, PictureShape> pictures[] = {
        {&assets.BgImage1, kBackgroundPictures[0]},
        {&assets.BgImage2, kBackgroundPictures[1]},
        {&assets.BgImage3, kBackgroundPictures[2]},
        {&assets.Screenshot, kScreenshotPicture},
        {&assets.MainIcon, kIconPicture}};
    for (const auto& [picture, shape] : pictures) {
        EXPECT_EQ(picture->Width(), shape.Width) << shape.File;
        EXPECT_EQ(picture->Height(), shape.Height) << shape.File;
        EXPECT_FALSE(picture->Transparent) << shape.File;
    }
    // Background counts from 1, while kBackgroundPictures above counts from 0.
    EXPECT_EQ(&assets.Background(1), &assets.BgImage1);
    EXPECT_EQ(&assets.Background(3), &assets.BgImage3);
}

TEST_F(CarriedArtTest, TheBubbleShowsOnlyItsBubbles)
{
    const Bitmap& bubble = assets.BubbleImage.Graphic;
    // White in the bottom left corner is the ground colour; the loop below relies on white meaning
    // "not drawn".
    ASSERT_EQ(bubble.At(0, bubble.Height() - 1), kWhite);
    // Large enough for the whole picture at offset 5, 7: its 50 by 178 pixels end at column 54 and
    // row 184, so nothing is clipped and each bubble pixel has a scene pixel to compare with.
    Bitmap scene(60, 200);
    // Any colour but white would do. On a white scene, a ground painted by mistake would look the
    // same as one left out.
    scene.Fill(Rgb(3, 60, 90));
    assets.BubbleImage.DrawOn(scene, 5, 7);
    int white = 0;
    int drawn = 0;
    for (std::int32_t y = 0; y < bubble.Height(); ++y) {
        for (std::int32_t x = 0; x < bubble.Width(); ++x) {
            if (bubble.At(x, y) == kWhite) {
                ++white;
                ASSERT_EQ(scene.At(x + 5, y + 7), Rgb(3, 60, 90)) << x << "," << y;
            } else {
                ++drawn;
                ASSERT_EQ(scene.At(x + 5, y + 7), bubble.At(x, y));
            }
        }
    }
    EXPECT_GT(white, drawn) << "the ground should be white";
    EXPECT_GT(drawn, 0);
}

TEST_F(CarriedArtTest, ThumbnailsHaveNoTransparentPixel)
{
    // The bounds 113 and 150 are the thumbnail size that StripsHaveTheirFrameCountsAndSizes
    // expects.
    for (std::int32_t f = 0; f < assets.PrevImgList.Count(); ++f)
        for (std::int32_t y = 0; y < 113; ++y)
            for (std::int32_t x = 0; x < 150; ++x)
                ASSERT_FALSE(assets.PrevImgList.Transparent(f, x, y)) << f << ": " << x << "," << y;
}

// Reads a little-endian number by going from its last byte down to its first, shifting what it has
// by 8 bits each time: the bytes 11 2B 00 00 (hex) give 0x2B11, which is 11025. The caller must
// keep at + bytes within the span, as its index is not checked, and ask for 4 bytes at most.
std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + std::size_t(i)];
    return v;
}

TEST_F(CarriedArtTest, TheBubbleSoundIsOneSecondOfEightBitMonoPcm)
{
    const std::span<const std::uint8_t> wave = assets.Wave("BUBBLES");
    // 44 bytes are the 12 of the RIFF header, 8 + 16 for a plain PCM format chunk and 8 for the
    // header of the data chunk. It stops the test here because the memcmp calls below read without
    // a bounds check.
    ASSERT_GE(wave.size(), 44u);
    EXPECT_TRUE(assets.Wave("NIX").empty());
    EXPECT_EQ(std::memcmp(wave.data(), "RIFF", 4), 0);
    // The RIFF size counts what follows it, so it leaves out the 4 bytes of the tag and its own 4.
    EXPECT_EQ(Le(wave, 4, 4), wave.size() - 8);
    EXPECT_EQ(std::memcmp(wave.data() + 8, "WAVE", 4), 0);
    bool sawFormat = false;
    std::uint32_t dataBytes = 0;
    // Walks the chunks that follow the 12-byte header, as long as a whole 8-byte chunk header is
    // left. Chunks other than the two looked for are stepped over.
    for (std::size_t at = 12; at + 8 <= wave.size();) {
        const std::uint32_t size = Le(wave, at + 4, 4);
        // Must stop the test: a size that runs past the end would make the data length below
        // meaningless.
        ASSERT_LE(at + 8 + size, wave.size());
        if (std::memcmp(wave.data() + at, "fmt ", 4) == 0) {
            sawFormat = true;
            EXPECT_EQ(Le(wave, at + 8, 2), 1u);      // PCM
            EXPECT_EQ(Le(wave, at + 10, 2), 1u);     // mono
            EXPECT_EQ(Le(wave, at + 12, 4), 11025u); // samples a second
            EXPECT_EQ(Le(wave, at + 16, 4), 11025u); // bytes a second
            EXPECT_EQ(Le(wave, at + 20, 2), 1u);     // block
            EXPECT_EQ(Le(wave, at + 22, 2), 8u);     // bits a sample
        } else if (std::memcmp(wave.data() + at, "data", 4) == 0) {
            dataBytes = size;
        }
        // RIFF chunks start at even offsets, and the pad byte is not in the size. The data chunk
        // here is 11921 bytes, so the step is 8 + 11921 + 1 = 11930.
        at += 8 + size + (size & 1);
    }
    EXPECT_TRUE(sawFormat);
    EXPECT_EQ(dataBytes, 11921u);
    EXPECT_EQ(dataBytes * 1000 / 11025, 1081u); // milliseconds
}

TEST(AssetCatalogTest, MissingOrMisshapenFilesGivePlaceholdersOfTheRightShape)
{
    // Nothing at all: every strip empty but of its catalogued shape, every picture white.
    const AssetCatalog none =
        LoadAssetCatalog([](std::string_view) { return std::span<const std::uint8_t>{}; });
    EXPECT_EQ(none.FImgList7.Count(), 8);
    EXPECT_EQ(none.FImgList7.Width(), 64);
    EXPECT_EQ(none.DiverImgList.Count(), 3);
    EXPECT_EQ(none.BubbleImage.Height(), 178);
    EXPECT_TRUE(none.BubbleImage.Transparent);
    EXPECT_EQ(none.BgImage2.Width(), 600);
    EXPECT_EQ(none.BgImage2.Graphic.At(10, 10), kWhite);
    EXPECT_TRUE(none.Wave("BUBBLES").empty());
    // The number fits one problem for each file: 11 fish, submarine, diver, thumbnails, bubble, 3
    // backgrounds, screenshot, icon and the sound.
    EXPECT_EQ(none.Problems.size(), 21u) << Listed(none.Problems);

    // A real picture where a strip is expected: reported with both sizes.
    const AssetCatalog swapped = LoadAssetCatalog([](std::string_view name) {
        // Only fish1.png is answered with other bytes, so its report has to come from the size
        // check and not from a failed decode.
        return FindEmbeddedFile(name == "fish1.png" ? "icon.png" : name);
    });
    // Without the icon the lookup returns nothing for fish1.png, and the message expected below,
    // which quotes the icon's 32x32, could not appear.
    if (FindEmbeddedFile("icon.png").empty())
        GTEST_SKIP() << "icon.png is not carried yet";
    ASSERT_FALSE(swapped.Problems.empty());
    EXPECT_EQ(swapped.Problems.front(), "fish1.png: is 32x32, should be 708x63 (4 frames)");
    EXPECT_EQ(swapped.FImgList1.Count(), 4);
    EXPECT_EQ(swapped.FImgList1.Width(), 177);
}

TEST(DoubleSizeArtTest, TheCarriedDoubleSizeArtIsTwiceTheDesignArt)
{
    const AssetCatalog& design = EmbeddedAssets();
    const AssetCatalog& large = EmbeddedDoubleSizeArt();
    ASSERT_TRUE(large.Problems.empty()) << Listed(large.Problems);
    // Both lists must keep the same order, since they are compared by index. In the messages strip
    // 12 is the submarine and strip 13 the diver.
    const ImageStrip* designStrips[] = {&design.FImgList1,   &design.FImgList2,  &design.FImgList3,
                                        &design.FImgList4,   &design.FimgList5,  &design.FImgList6,
                                        &design.FImgList7,   &design.FImgList8,  &design.FImgList9,
                                        &design.FImgList10,  &design.FImgList11, &design.SubImgList,
                                        &design.DiverImgList};
    const ImageStrip* largeStrips[] = {&large.FImgList1,   &large.FImgList2,  &large.FImgList3,
                                       &large.FImgList4,   &large.FimgList5,  &large.FImgList6,
                                       &large.FImgList7,   &large.FImgList8,  &large.FImgList9,
                                       &large.FImgList10,  &large.FImgList11, &large.SubImgList,
                                       &large.DiverImgList};
    for (std::size_t i = 0; i < 13; ++i) {
        const ImageStrip& d = *designStrips[i];
        const ImageStrip& l = *largeStrips[i];
        // Equal counts let a frame number picked for the design strip be used unchanged with the
        // large one.
        EXPECT_EQ(l.Count(), d.Count()) << "strip " << i + 1;
        EXPECT_EQ(l.Width(), 2 * d.Width()) << "strip " << i + 1;
        EXPECT_EQ(l.Height(), 2 * d.Height()) << "strip " << i + 1;
        for (std::int32_t f = 0; f < l.Count(); ++f)
            EXPECT_TRUE(l.Transparent(f, 0, l.Height() - 1)) << "strip " << i + 1 << " frame " << f;
    }
    EXPECT_EQ(large.BubbleImage.Width(), 100);
    EXPECT_EQ(large.BubbleImage.Height(), 356);
    EXPECT_TRUE(large.BubbleImage.Transparent);
    EXPECT_EQ(large.BubbleImage.Graphic.At(0, 355), kWhite);
    for (int b = 1; b <= 3; ++b) {
        EXPECT_EQ(large.Background(b).Width(), 2 * design.Background(b).Width()) << b;
        EXPECT_EQ(large.Background(b).Height(), 2 * design.Background(b).Height()) << b;
    }
    // Only the scene's art comes in the double size.
    EXPECT_EQ(large.PrevImgList.Count(), 0);
    EXPECT_TRUE(large.BubblesWave.empty());
}

// Unlike LoadAssetCatalog, which fills in placeholders of the right shape, this loader leaves a
// failed strip with no frames and a failed picture empty.
TEST(DoubleSizeArtTest, AMissingOrMisshapenFileIsReportedAndLeftEmpty)
{
    // fish2 at the design size where the double size belongs; the bubble missing.
    const AssetCatalog large = LoadDoubleSizeArt([](std::string_view name) {
        if (name == "2x/fish2.png")
            return FindEmbeddedFile("fish2.png");
        if (name == "2x/bubble.png")
            return std::span<const std::uint8_t>{};
        return FindEmbeddedFile(name);
    });
    ASSERT_EQ(large.Problems.size(), 2u) << Listed(large.Problems);
    // The sizes are of the whole file: 5 frames of 79 by 91 at the design size, and 5 of 158 by
    // 182 when doubled.
    EXPECT_EQ(large.Problems[0], "2x/fish2.png: is 395x91, should be 790x182 (5 frames)");
    EXPECT_EQ(large.Problems[1], "2x/bubble.png: missing or not a PNG file");
    EXPECT_EQ(large.FImgList2.Count(), 0)
        << "left empty, so the scene draws fish 2 from its design art";
    EXPECT_TRUE(large.BubbleImage.Graphic.Empty());
    EXPECT_EQ(large.FImgList1.Count(), 4);
}
TEST(DoubleSizeArtTest, OnlyTheBackgroundAskedForIsDecoded)
{
    const AssetCatalog second = DecodeDoubleSizeArt(2);
    // A background that was not asked for stays empty without being listed as a problem.
    EXPECT_TRUE(second.Problems.empty()) << Listed(second.Problems);
    EXPECT_TRUE(second.BgImage1.Graphic.Empty());
    EXPECT_EQ(second.BgImage2.Graphic.Width(), 1200);
    EXPECT_TRUE(second.BgImage3.Graphic.Empty());
    EXPECT_EQ(second.DiverImgList.Count(), 3) << "the sprites always come";
    const AssetCatalog none = DecodeDoubleSizeArt(0);
    for (std::int32_t n = 1; n <= 3; ++n)
        EXPECT_TRUE(none.Background(n).Graphic.Empty()) << n;
}

TEST(DecodeBackgroundTest, ABackgroundDecodedAheadIsTakenOnceForItsOwnIndexOnly)
{
    const Picture first = DecodeBackground(1);
    const Picture third = DecodeBackground(3);
    // Two empty pictures would compare equal, so without this the checks below could pass with
    // nothing decoded.
    ASSERT_FALSE(first.Graphic.Empty());

    DecodeBackgroundAhead(1);
    // Asks for 3 while 1 is held ready. If the index were not compared, this call would get
    // background 1.
    EXPECT_EQ(DecodeBackground(3).Graphic, third.Graphic) << "another index is decoded anew";
    EXPECT_EQ(DecodeBackground(1).Graphic, first.Graphic) << "taken from the one decoded ahead";
    EXPECT_EQ(DecodeBackground(1).Graphic, first.Graphic) << "and decoded anew once it is taken";
}

// Runs the decoding ahead against a request for the same background. Either may come first, so
// only the pixels are checked: they must equal those decoded before the thread started.
TEST(DecodeBackgroundTest, ABackgroundAskedForWhileItIsDecodedAheadIsWhole)
{
    const Picture second = DecodeBackground(2);
    std::thread ahead([] { DecodeBackgroundAhead(2); });
    const Picture asked = DecodeBackground(2); // waits for it, or decodes anew if first
    // Joined before the last call, so that call meets a finished picture or none. A std::thread
    // destroyed unjoined would also end the process.
    ahead.join();
    const Picture after = DecodeBackground(2); // takes what the other core left, if anything
    EXPECT_EQ(asked.Graphic, second.Graphic);
    EXPECT_EQ(after.Graphic, second.Graphic);
}
}
}
