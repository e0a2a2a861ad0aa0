// SPDX-License-Identifier: MIT
// Whole frames of the scene with the carried art: the same start gives the same frames, the
// areas reported as changed hold every changed pixel, and a frame allocates nothing.

#include "core/scene/FishScene.h"

#include "support/AllocationCounter.h"
#include "support/SceneSettings.h"

#include <gtest/gtest.h>

#include <string>

#include <memory>
#include <vector>

namespace fish {
namespace {

// Runs whole scenes from fixed seeds and compares frames by hash, by pixel and by allocation
// count. A scene hands each frame's areas to the output set on it, and this one keeps the last
// frame's areas and a running count of sounds. Assigning into the vector reuses its capacity,
// which the allocation test relies on after reserving room. The tests on areas and allocations set
// the output before the scene is prepared and started.
struct Recorder final : SceneOutput {
    std::vector<Rect> changed;
    int sounds = 0;
    void PlaySound(std::string_view) override { ++sounds; }
    void ShowScene(const Bitmap&, std::span<const Rect> c) override
    {
        changed.assign(c.begin(), c.end());
    }
    void ShowTicker(std::int32_t) override {}
};

Parametertype Everything(std::uint8_t speed, const std::string& message = "Hello")
{
    return test::EverythingShown(speed, message);
}

// Folds each pixel in by xor, then multiplies, so the order of pixels counts as well as their
// values. The product wraps modulo 2^64, which is defined for unsigned numbers. It reduces a frame
// to one number, so 150 frames can be kept without their bitmaps.
std::uint64_t Hash(const Bitmap& b)
{
    std::uint64_t h = 1469598103934665603ull;
    const Pixel* p = b.Pixels();
    for (std::size_t i = 0; i < std::size_t(b.Width()) * b.Height(); ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

TEST(SceneFramesTest, IncrementalFramesEqualWholeFramesAndReportEveryChange)
{
    constexpr int kFrames = 150;
    std::vector<std::uint64_t> whole;
    {
        FishScene scene;
        scene.Random().SeedRandomWith(4242);
        // This run repaints everything and serves as the reference. The second run must use the
        // same seed and settings, or the hashes would differ for reasons other than the redraw.
        scene.SetFullRedraw(true);
        scene.PrepareScene(Everything(10), 800, 600);
        scene.StartScene();
        for (int i = 0; i < kFrames; ++i) {
            scene.DrawFrame();
            whole.push_back(Hash(scene.SceneBmp()));
        }
    }

    FishScene scene;
    scene.Random().SeedRandomWith(4242);
    Recorder host;
    scene.SetOutput(&host);
    scene.PrepareScene(Everything(10), 800, 600);
    scene.StartScene();
    Bitmap previous;
    for (int i = 0; i < kFrames; ++i) {
        scene.DrawFrame();
        ASSERT_EQ(Hash(scene.SceneBmp()), whole[std::size_t(i)]) << "frame " << i + 1;
        // The first frame has no predecessor to compare with, so it must report the whole bitmap
        // as one area.
        if (i == 0) {
            ASSERT_EQ(host.changed.size(), 1u);
            EXPECT_EQ(host.changed[0], scene.SceneBmp().Bounds());
        } else {
            // Mark the reported areas, then look for a changed pixel outside them.
            std::vector<char> covered(std::size_t(800) * 575, 0);
            for (const Rect& r : host.changed)
                for (std::int32_t y = r.Y; y < r.Y + r.H; ++y)
                    for (std::int32_t x = r.X; x < r.X + r.W; ++x)
                        covered[std::size_t(y) * 800 + x] = 1;
            for (std::int32_t y = 0; y < 575; ++y) {
                for (std::int32_t x = 0; x < 800; ++x) {
                    if (scene.SceneBmp().At(x, y) != previous.At(x, y)) {
                        // The check goes one way: an area may hold unchanged pixels, but a changed
                        // pixel outside every area fails. Pixel (3, 2) is looked up at 2 * 800 + 3
                        // = 1603.
                        ASSERT_TRUE(covered[std::size_t(y) * 800 + x])
                            << "frame " << i + 1 << " at " << x << "," << y;
                    }
                }
            }
        }
        // Copied only after the comparison; earlier, the frame would be compared with itself.
        previous = scene.SceneBmp();
    }
    EXPECT_EQ(host.sounds, 6); // a bubble pass every 24 frames at speed 10
}

TEST(SceneFramesTest, TheSameSeedGivesTheSameFramesAndAnotherSeedOthers)
{
    auto run = [](std::uint32_t seed) {
        FishScene scene;
        scene.Random().SeedRandomWith(seed);
        scene.PrepareScene(Everything(4), 640, 480);
        scene.StartScene();
        std::vector<std::uint64_t> hashes;
        for (int i = 0; i < 400; ++i) {
            scene.DrawFrame();
            hashes.push_back(Hash(scene.SceneBmp()));
        }
        return hashes;
    };
    const auto a = run(1);
    EXPECT_EQ(run(1), a);
    EXPECT_NE(run(2), a);
}

TEST(SceneFramesTest, AFrameAllocatesNothing)
{
    if (!test::kAllocationsCounted)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    FishScene scene;
    scene.Random().SeedRandomWith(9);
    Recorder host;
    // Room for the recorder's own copy of the areas, so that its growth is not counted against the
    // scene.
    host.changed.reserve(64);
    scene.SetOutput(&host);
    scene.PrepareScene(Everything(10), 800, 600);
    scene.StartScene();
    // One frame goes before the count starts, so what the first frame sets up is left out.
    scene.DrawFrame();
    const long before = test::AllocationCount();
    for (int i = 0; i < 500; ++i)
        scene.DrawFrame();
    EXPECT_EQ(test::AllocationCount() - before, 0);

    // The counter does see allocations.
    auto probe = std::make_unique<int>(1);
    // Guards against a counter stuck at zero: the frames added nothing, so the total since the
    // start is exactly this one.
    EXPECT_EQ(test::AllocationCount() - before, 1);
}

// Pieces go into memory the sink keeps; composing them allocates nothing either.
struct PieceSink final : SceneAreaSink {
    std::vector<Pixel> memory = std::vector<Pixel>(std::size_t(FishScene::kPiecePixels) * 2);
    Pixel* PieceMemory(const Rect& area) override
    {
        // Both sides are widened before multiplying, so a large area cannot overflow 32 bits. An
        // area that does not fit gets null, and each one that fits gets the same memory.
        return std::size_t(area.W) * std::size_t(area.H) <= memory.size() ? memory.data() : nullptr;
    }
    void PieceComposed(const Rect&) override {}
};

TEST(SceneFramesTest, AFrameInAreasAllocatesNothing)
{
    if (!test::kAllocationsCounted)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    FishScene scene;
    scene.Random().SeedRandomWith(9);
    PieceSink sink;
    scene.PrepareScene(Everything(10), 800, 600);
    scene.ComposeInAreas(&sink);
    scene.StartScene();
    scene.DrawFrame();
    const long before = test::AllocationCount();
    for (int i = 0; i < 500; ++i)
        scene.DrawFrame();
    // Composing the full window on request falls inside the counted span too.
    scene.ComposeArea({0, 0, 800, 600});
    EXPECT_EQ(test::AllocationCount() - before, 0);
}

}
}
