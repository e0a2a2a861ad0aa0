// SPDX-License-Identifier: MIT
// The scene composed in areas: the pieces, painted where they go, give frame by frame exactly the
// frames of a twin scene drawn whole, at the design size, scaled and after a resize; an area
// composed on request is the last frame's; and no picture of the window's size is kept.

#include "core/scene/FishScene.h"
#include "support/PixelCompare.h"
#include "support/SceneSettings.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace fish {
namespace {

using test::FirstDifference;
using test::SamePixels;

constexpr Pixel kPoison = 0xFFFF00FFu; // memory handed out holds this until the scene writes it

struct Recorder final : SceneOutput {
    int sounds = 0;
    Bitmap lastScene;
    void PlaySound(std::string_view) override { ++sounds; }
    void ShowScene(const Bitmap& scene, std::span<const Rect>) override { lastScene = scene; }
    void ShowTicker(std::int32_t) override {}
};

// A window as the pieces paint it. Each piece's memory starts as poison, so a pixel the scene
// leaves unwritten shows.
class PaintedWindow final : public SceneAreaSink {
public:
    void Reset(std::int32_t width, std::int32_t rows)
    {
        window_.SetSize(width, rows);
        window_.Fill(kPoison);
    }
    Pixel* PieceMemory(const Rect& area) override
    {
        memory_.assign(std::size_t(area.W) * std::size_t(area.H), kPoison);
        asked_ = area;
        return memory_.data();
    }
    void PieceComposed(const Rect& area) override
    {
        EXPECT_EQ(area, asked_) << "a piece is shown where it was asked for";
        EXPECT_LE(area.H, FishScene::PieceRows(area.W));
        EXPECT_LE(std::int64_t(area.W) * area.H,
                  std::max<std::int64_t>(FishScene::kPiecePixels,
                                         std::int64_t(area.W) * FishScene::kPieceRows))
            << "a piece stays small whatever its width";
        EXPECT_EQ(Intersect(area, window_.Bounds()), area) << "a piece lies in the scene";
        Bitmap piece;
        piece.AdoptMemory(memory_.data(), area.W, area.H);
        window_.CopyRect(piece, piece.Bounds(), area.X, area.Y);
        ++pieces_;
    }
    void FrameComposed() override { ++frames_; }

    const Bitmap& Window() const { return window_; }
    int Frames() const { return frames_; }
    int Pieces() const { return pieces_; }

private:
    Bitmap window_;
    std::vector<Pixel> memory_;
    Rect asked_;
    int frames_ = 0;
    int pieces_ = 0;
};

// A window whose pieces are composed in place, in its own picture (as in a display's buffer):
// each piece is the window's memory at its place, rows the window's width apart, poisoned first.
class InPlaceWindow final : public SceneAreaSink {
public:
    explicit InPlaceWindow(std::int32_t width, std::int32_t rows)
        : window_(width, rows)
    {
        window_.Fill(kPoison);
    }
    Pixel* PieceMemory(const Rect& area) override
    {
        window_.FillRect(area, kPoison);
        return window_.Row(area.Y) + area.X;
    }
    std::int32_t PieceStride(const Rect&) const override { return window_.Width(); }
    void PieceComposed(const Rect&) override {}

    const Bitmap& Window() const { return window_; }

private:
    Bitmap window_;
};

Parametertype Everything(std::uint8_t speed, const std::string& message = "Areas")
{
    return test::EverythingShown(speed, message);
}

// Runs `frames` frames of a scene in areas beside its twin drawn whole; the painted window must
// be the twin's frame after every one.
void ExpectFramesOfTwin(FishScene& areas, FishScene& whole, PaintedWindow& window, int frames,
                        const std::string& what)
{
    const int before = window.Frames();
    for (int frame = 1; frame <= frames; ++frame) {
        areas.DrawFrame();
        whole.DrawFrame();
        ASSERT_EQ(window.Frames() - before, frame) << what << ": one FrameComposed a frame";
        ASSERT_TRUE(SamePixels(window.Window(), whole.SceneBmp()))
            << what << " frame " << frame << ": "
            << FirstDifference(window.Window(), whole.SceneBmp());
    }
}

TEST(SceneAreasTest, PiecesGiveTheWholeFramesOfATwinSceneFrameByFrame)
{
    // The program's own art, at the design size and scaled (1.8, from the double-size art); fast
    // enough for the fish to wrap many times and the bubble to start again.
    struct Case {
        SceneGeometry geometry;
        int frames;
    };
    for (const Case& c :
         {Case{SceneGeometry::Unscaled(800, 600), 400}, Case{FitScene(1920, 1080), 300}}) {
        const std::string what =
            std::to_string(c.geometry.WindowWidth) + "x" + std::to_string(c.geometry.WindowHeight);
        FishScene whole;
        whole.Random().SeedRandomWith(2024);
        whole.PrepareScene(Everything(10), c.geometry, std::nullopt, 60);
        whole.StartScene();
        FishScene areas = whole;
        whole.SetFullRedraw(true); // the twin takes nothing from the changed areas
        Recorder sounds;
        whole.SetOutput(&sounds);

        PaintedWindow window;
        window.Reset(c.geometry.WindowWidth, areas.WindowSceneHeight());
        areas.ComposeInAreas(&window);
        EXPECT_TRUE(areas.SceneBmp().Empty()) << what << ": no picture of the window's size";
        ExpectFramesOfTwin(areas, whole, window, c.frames, what);
        EXPECT_TRUE(areas.SceneBmp().Empty()) << what;
        EXPECT_GE(sounds.sounds, 2) << what << ": the bubble started again during the run";
        EXPECT_EQ(areas.TickerX(), whole.TickerX());
    }
}

TEST(SceneAreasTest, PiecesComposedInPlaceInALargerPictureGiveTheTwinsFrames)
{
    const AssetCatalog assets = test::SyntheticAssets();
    FishScene whole{assets};
    whole.Random().SeedRandomWith(31);
    whole.PrepareScene(Everything(9), FitScene(1280, 720), std::nullopt, 40);
    whole.StartScene();
    FishScene areas = whole;
    whole.SetFullRedraw(true);
    InPlaceWindow window(1280, areas.WindowSceneHeight());
    areas.ComposeInAreas(&window);
    for (int frame = 1; frame <= 120; ++frame) {
        areas.DrawFrame();
        whole.DrawFrame();
        ASSERT_TRUE(SamePixels(window.Window(), whole.SceneBmp()))
            << "frame " << frame << ": " << FirstDifference(window.Window(), whole.SceneBmp());
    }
}

// Frames between two steps, as a panel's refreshes show them (several for one step, or one for
// several), change their areas as much as whole steps do: the pieces cover the sprites' old and
// new places, and the painted window is the twin's frame after every one.
TEST(SceneAreasTest, FramesBetweenStepsInPiecesAreThoseOfATwinDrawnWhole)
{
    struct Frame {
        int steps;
        double between;
    };
    const Frame frames[] = {{1, 0.0}, {0, 0.4}, {0, 0.8}, {1, 0.2}, {2, 0.7}, {0, 0.99}, {1, 0.5}};
    for (const SceneGeometry& g : {SceneGeometry::Unscaled(800, 600), FitScene(1920, 1080)}) {
        const std::string what =
            std::to_string(g.WindowWidth) + "x" + std::to_string(g.WindowHeight);
        FishScene whole;
        whole.Random().SeedRandomWith(31);
        whole.PrepareScene(Everything(8), g, std::nullopt, 60);
        whole.StartScene();
        FishScene areas = whole;
        whole.SetFullRedraw(true);
        PaintedWindow window;
        window.Reset(g.WindowWidth, areas.WindowSceneHeight());
        areas.ComposeInAreas(&window);
        for (int round = 0; round < 30; ++round) {
            for (const Frame& f : frames) {
                for (int i = 0; i < f.steps; ++i) {
                    areas.Advance();
                    whole.Advance();
                }
                areas.Compose(f.between);
                whole.Compose(f.between);
                ASSERT_TRUE(SamePixels(window.Window(), whole.SceneBmp()))
                    << what << " round " << round << ": "
                    << FirstDifference(window.Window(), whole.SceneBmp());
            }
        }
    }
}

TEST(SceneAreasTest, AfterAResizeTheFirstFrameIsComposedWhole)
{
    const AssetCatalog assets = test::SyntheticAssets();
    FishScene whole{assets};
    whole.Random().SeedRandomWith(77);
    whole.PrepareScene(Everything(7), FitScene(1920, 1080), std::nullopt, 40);
    whole.StartScene();
    FishScene areas = whole;
    whole.SetFullRedraw(true);
    PaintedWindow window;
    window.Reset(1920, areas.WindowSceneHeight());
    areas.ComposeInAreas(&window);
    ExpectFramesOfTwin(areas, whole, window, 80, "1920x1080");

    // Smaller, then larger than at first: the window is all poison until the frame paints it.
    for (const auto& [w, h] : {std::pair{1280, 1024}, std::pair{2560, 1440}}) {
        const SceneGeometry g = FitScene(w, h);
        areas.Resize(g, 40);
        whole.Resize(g, 40);
        EXPECT_TRUE(areas.SceneBmp().Empty());
        window.Reset(w, areas.WindowSceneHeight());
        ExpectFramesOfTwin(areas, whole, window, 120, std::to_string(w) + "x" + std::to_string(h));
    }
}

TEST(SceneAreasTest, AnAreaComposedOnRequestIsTheLastFrames)
{
    const AssetCatalog assets = test::SyntheticAssets();
    FishScene whole{assets};
    whole.Random().SeedRandomWith(5);
    whole.PrepareScene(Everything(6), FitScene(1600, 1000));
    whole.StartScene();
    FishScene areas = whole;
    Recorder sketch;
    whole.SetOutput(&sketch);
    PaintedWindow window;
    window.Reset(1600, areas.WindowSceneHeight());
    areas.ComposeInAreas(&window);

    areas.ComposeArea(areas.BgPic().Graphic.Bounds());
    EXPECT_EQ(window.Pieces(), 0) << "before the first frame there is no frame to compose";

    // The sketch in pieces is the sketch shown whole.
    whole.ShowSketch();
    areas.ShowSketch();
    ASSERT_TRUE(SamePixels(window.Window(), sketch.lastScene))
        << FirstDifference(window.Window(), sketch.lastScene);

    for (int i = 0; i < 40; ++i) {
        areas.DrawFrame();
        whole.DrawFrame();
    }
    // Uncovered all at once, the window shows the last frame again.
    window.Reset(1600, areas.WindowSceneHeight());
    areas.ComposeArea({-50, -50, 5000, 5000});
    ASSERT_TRUE(SamePixels(window.Window(), whole.SceneBmp()))
        << FirstDifference(window.Window(), whole.SceneBmp());

    // A part uncovered gets that part and nothing else.
    window.Reset(1600, areas.WindowSceneHeight());
    const Rect part{300, 250, 700, 301};
    areas.ComposeArea(part);
    for (std::int32_t y = 0; y < window.Window().Height(); ++y)
        for (std::int32_t x = 0; x < window.Window().Width(); ++x) {
            const bool inside = !Intersect(part, {x, y, 1, 1}).Empty();
            ASSERT_EQ(window.Window().At(x, y), inside ? whole.SceneBmp().At(x, y) : kPoison)
                << x << "," << y;
        }
}

TEST(SceneAreasTest, BackToWholeFramesTheSceneBufferComesBack)
{
    const AssetCatalog assets = test::SyntheticAssets();
    FishScene whole{assets};
    whole.Random().SeedRandomWith(11);
    whole.PrepareScene(Everything(8), SceneGeometry::Unscaled(640, 480));
    whole.StartScene();
    FishScene areas = whole;
    PaintedWindow window;
    window.Reset(640, areas.WindowSceneHeight());
    areas.ComposeInAreas(&window);
    ExpectFramesOfTwin(areas, whole, window, 30, "in areas");

    areas.ComposeInAreas(nullptr);
    for (int i = 0; i < 30; ++i) {
        areas.DrawFrame();
        whole.DrawFrame();
        ASSERT_TRUE(SamePixels(areas.SceneBmp(), whole.SceneBmp()))
            << "frame " << i << ": " << FirstDifference(areas.SceneBmp(), whole.SceneBmp());
    }
    EXPECT_EQ(window.Frames(), 30) << "the sink is let go of";
}

}
}
