// SPDX-License-Identifier: MIT
// An output's scene composed straight into its buffers: whatever frames a buffer missed and
// however the compositor holds the buffers, a buffer brought up to date shows exactly the frame
// a twin scene draws whole (no trail of a sprite, no stale strip); a frame alone composes
// nothing; and the damage covers every pixel that changed since the last buffer sent, in few
// rectangles.

#include "wayland/BufferComposer.h"

#include "support/PixelCompare.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace fish::wayland {
namespace {

using test::FirstDifference;
using test::SamePixels;

constexpr Pixel kPoison = 0xFFFF00FFu; // a buffer's pixels before anything was composed there

// A strip that shows where the message stands as its colour.
class ColourStrip final : public TickerStrip {
public:
    static Pixel ColourOf(std::int32_t tickerX) { return 0xFF000000u | (Pixel(tickerX) & 0xFFFFu); }
    std::int32_t Set(const SceneGeometry&, const std::string&) override { return 30; }
    void PaintRows(Pixel* pixels, std::int32_t width, std::int32_t height, std::int32_t stride,
                   std::int32_t tickerX) const override
    {
        for (std::int32_t y = 0; y < height; ++y)
            std::fill_n(pixels + std::size_t(y) * std::size_t(stride), width, ColourOf(tickerX));
    }
};

// The twin's frames and where its ticker stands.
struct Twin final : SceneOutput {
    std::int32_t tickerX = 0;
    void PlaySound(std::string_view) override {}
    void ShowScene(const Bitmap&, std::span<const Rect>) override {}
    void ShowTicker(std::int32_t x) override { tickerX = x; }
};

Parametertype Everything()
{
    Parametertype p;
    p.Speed = 8;
    p.ShowBubbles = p.ShowSubmarine = p.ShowDiver = true;
    p.Background = 1;
    p.Message = "Buffers";
    return p;
}

FishScene Prepared(const AssetCatalog& assets, const SceneGeometry& geometry)
{
    FishScene scene(assets);
    scene.Random().SeedRandomWith(99);
    scene.PrepareScene(Everything(), geometry, std::nullopt, 30);
    scene.StartScene();
    return scene;
}

// One output: the lean scene with its composer and buffers, beside its twin drawn whole.
struct Output {
    explicit Output(const AssetCatalog& assets, const SceneGeometry& geometry)
        : whole(Prepared(assets, geometry))
        , lean(whole)
        , composer(strip)
        , width(geometry.WindowWidth)
        , height(geometry.WindowHeight)
    {
        whole.SetFullRedraw(true); // the twin takes nothing from the changed areas
        whole.SetOutput(&twin);
        composer.Reset(width, height);
        lean.SetOutput(&composer);
        composer.Attach(lean);
    }

    void Frame()
    {
        whole.DrawFrame();
        lean.DrawFrame();
    }

    // A buffer is taken, composed and sent, as the compositor asks for a frame; its pixels are
    // checked against the twin's frame. Gives the slot.
    std::size_t Show(const std::string& what)
    {
        const std::optional<std::size_t> slot = composer.Pool().Acquire();
        EXPECT_TRUE(slot) << what;
        if (!slot)
            return 0;
        if (*slot == buffers.size())
            buffers.emplace_back(std::size_t(width) * std::size_t(height), kPoison);
        composer.Compose(*slot, buffers[*slot].data());
        composer.Pool().Sent(*slot);
        Bitmap scene;
        scene.AdoptMemory(buffers[*slot].data(), width, lean.WindowSceneHeight());
        EXPECT_TRUE(SamePixels(scene, whole.SceneBmp()))
            << what << ", buffer " << *slot << ": " << FirstDifference(scene, whole.SceneBmp());
        for (std::int32_t y = lean.WindowSceneHeight(); y < height; ++y) {
            EXPECT_EQ(buffers[*slot][std::size_t(y) * std::size_t(width)],
                      ColourStrip::ColourOf(twin.tickerX))
                << what << ", buffer " << *slot << ": the strip at row " << y;
        }
        return *slot;
    }

    FishScene whole;
    FishScene lean;
    Twin twin;
    ColourStrip strip;
    BufferComposer composer;
    std::int32_t width;
    std::int32_t height;
    std::vector<std::vector<Pixel>> buffers;
};

TEST(BufferComposer, ABufferShownIsTheFrameWhateverFramesItMissed)
{
    const AssetCatalog assets = test::SyntheticAssets();
    // How often the compositor asks for a frame (every `every` frames) and how many sent
    // buffers it holds before releasing the oldest.
    struct Case {
        SceneGeometry geometry;
        int every;
        std::size_t held;
    };
    for (const Case& c : {Case{SceneGeometry::Unscaled(800, 600), 1, 1},
                          Case{FitScene(1280, 720), 2, 1}, Case{FitScene(1280, 720), 3, 2},
                          Case{FitScene(960, 540), 7, 3}, Case{FitScene(1920, 1080), 5, 2}}) {
        const std::string what = std::to_string(c.geometry.WindowWidth) + "x" +
                                 std::to_string(c.geometry.WindowHeight) + ", a frame every " +
                                 std::to_string(c.every) + ", " + std::to_string(c.held) + " held";
        Output output(assets, c.geometry);
        EXPECT_FALSE(output.composer.HasNews()) << what << ": nothing before the first frame";
        std::deque<std::size_t> held;
        for (int frame = 1; frame <= 150; ++frame) {
            output.Frame();
            if (frame % c.every != 0)
                continue;
            ASSERT_TRUE(output.composer.HasNews()) << what;
            held.push_back(output.Show(what + ", frame " + std::to_string(frame)));
            ASSERT_FALSE(output.composer.HasNews()) << what << ": all of it went out";
            if (held.size() > c.held) {
                output.composer.Pool().Released(held.front());
                held.pop_front();
            }
        }
        EXPECT_TRUE(output.lean.SceneBmp().Empty()) << what << ": no picture of the output's size";
        EXPECT_GT(output.buffers.size(), 1u) << what;
    }
}

TEST(BufferComposer, AFrameAloneComposesNothing)
{
    const AssetCatalog assets = test::SyntheticAssets();
    Output output(assets, FitScene(1280, 720));
    output.Frame();
    const std::size_t slot = output.Show("the first frame");
    const std::vector<Pixel> shown = output.buffers[slot];
    output.composer.Pool().Released(slot);
    for (int frame = 0; frame < 40; ++frame)
        output.Frame();
    EXPECT_TRUE(output.buffers[slot] == shown) << "frames the compositor did not ask for";
    EXPECT_TRUE(output.composer.HasNews());
    output.Show("after 40 frames unshown");
}

TEST(BufferComposer, TheDamageCoversEveryPixelThatChangedSinceTheLastBufferSentInFewRectangles)
{
    const AssetCatalog assets = test::SyntheticAssets();
    Output output(assets, FitScene(1280, 720));
    output.Frame();
    std::size_t slot = output.Show("the first frame");
    std::vector<Pixel> before = output.buffers[slot];
    std::vector<Rect> lastDamage;
    for (int shown = 0; shown < 12; ++shown) {
        for (int frame = 0; frame < 1 + shown % 4; ++frame)
            output.Frame();
        output.composer.Pool().Released(slot);
        slot = output.Show("frame " + std::to_string(shown));
        ASSERT_FALSE(output.composer.DamageWhole());
        const std::vector<Rect> damage(output.composer.Damage().begin(),
                                       output.composer.Damage().end());
        // Few enough rectangles for the compositor to repaint just them.
        if (damage.size() > 1) {
            EXPECT_LE(BandedRectangles(damage, {}), DamageReport::kMostRectangles);
            EXPECT_LE(BandedRectangles(damage, lastDamage), DamageReport::kMostRectangles);
        }
        lastDamage = damage;
        const std::vector<Pixel>& now = output.buffers[slot];
        for (std::int32_t y = 0; y < output.height; ++y) {
            for (std::int32_t x = 0; x < output.width; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(output.width) + std::size_t(x);
                if (now[i] == before[i])
                    continue;
                const bool covered = std::any_of(damage.begin(), damage.end(), [&](const Rect& r) {
                    return !Intersect(r, {x, y, 1, 1}).Empty();
                });
                ASSERT_TRUE(covered)
                    << "shown " << shown << ": " << x << "," << y << " changed outside the damage";
            }
        }
        before = now;
    }
}

}
}
