// SPDX-License-Identifier: MIT
#include "core/scene/SceneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace fish {
namespace {

TEST(SceneGeometryTest, FitsTheCommonShapes)
{
    struct Case {
        std::int32_t windowWidth, windowHeight;
        std::int32_t width, height; // design pixels
        double scale;
    };
    const Case cases[] = {
        {800, 600, 800, 600, 1.0},    // the design size itself
        {1920, 1080, 1067, 600, 1.8}, // 16:9
        {3840, 2160, 1067, 600, 3.6},
        {2560, 1080, 1422, 600, 1.8}, // 21:9
        {1280, 1024, 750, 600, 1024.0 / 600},
        {1024, 768, 800, 600, 1.28},
        {1080, 1920, 338, 600, 3.2},          // a portrait screen keeps the 600 rows
        {320, 240, 800, 600, 0.4},            // a preview pane: the whole scene, smaller
        {1080, 2520, 320, 747, 1080.0 / 320}, // narrower than 320:600: the height follows
        {100, 1000, 320, 3200, 100.0 / 320},
        {1, 1, 600, 600, 1.0 / 600},
    };
    for (const Case& c : cases) {
        const SceneGeometry g = FitScene(c.windowWidth, c.windowHeight);
        const std::string what =
            std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
        EXPECT_EQ(g.Width, c.width) << what;
        EXPECT_EQ(g.Height, c.height) << what;
        EXPECT_EQ(g.WindowWidth, c.windowWidth) << what;
        EXPECT_EQ(g.WindowHeight, c.windowHeight) << what;
        EXPECT_DOUBLE_EQ(g.Scale(), c.scale) << what;
    }
    EXPECT_TRUE(FitScene(800, 600).Unit());
    EXPECT_TRUE(FitScene(1024, 600).Unit()) << "600 rows need no scaling, whatever the width";
    EXPECT_EQ(FitScene(1024, 600).Width, 1024);
}

TEST(SceneGeometryTest, AnyWindowGetsASceneTheMotionCanRunInThatFillsIt)
{
    // The motion needs a scene at least 151 wide and (less the ticker strip) 223 high; the scene
    // must fill the window to within half a design pixel each way, with one scale for both.
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> side(1, 8000);
    for (int i = 0; i < 20000; ++i) {
        const std::int32_t w = i < 8 ? std::int32_t(1) << (2 * i) : side(random);
        const std::int32_t h = i < 8 ? std::int32_t(1) << (14 - 2 * i) : side(random);
        const SceneGeometry g = FitScene(w, h);
        ASSERT_GE(g.Width, kMinSceneWidth) << w << "x" << h;
        ASSERT_GE(g.Height, kDesignHeight) << w << "x" << h;
        ASSERT_LE(std::fabs(g.Width * g.Scale() - w), g.Scale() / 2 + 1e-9) << w << "x" << h;
        ASSERT_LE(std::fabs(g.Height * g.Scale() - h), g.Scale() / 2 + 1e-9) << w << "x" << h;
    }
}

TEST(SceneGeometryTest, OddWindowSizesAreTakenAsTheNearestPossible)
{
    EXPECT_EQ(FitScene(0, 0), FitScene(1, 1));
    EXPECT_EQ(FitScene(-5, 600), FitScene(1, 600));
    EXPECT_EQ(FitScene(2000000000, 2000000000), FitScene(kMaxWindowSide, kMaxWindowSide));
    const SceneGeometry wide = FitScene(kMaxWindowSide, 1);
    EXPECT_EQ(wide.Width, kMaxWindowSide * 600);
    EXPECT_EQ(wide.ToWindow(wide.Width), kMaxWindowSide);
}

TEST(SceneGeometryTest, PositionsGoToTheNearestWindowPixel)
{
    const SceneGeometry g = FitScene(1920, 1080); // 1.8
    struct Case {
        std::int32_t design, window;
    };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{100, 180}, Case{-177, -319}, Case{-1, -2},
                         Case{5, 9}, Case{1067, 1921}}) {
        EXPECT_EQ(g.ToWindow(c.design), c.window) << c.design;
    }
    // Halves go up, on both sides of zero: at scale 0.5, 1 -> 0.5 -> 1 and -1 -> -0.5 -> 0.
    const SceneGeometry half = FitScene(400, 300);
    EXPECT_EQ(half.ToWindow(1), 1);
    EXPECT_EQ(half.ToWindow(-1), 0);
    EXPECT_EQ(half.ToWindow(-3), -1);
    // Far-off positions (a sprite parked outside the scene) do not overflow.
    EXPECT_EQ(FitScene(600, 600).ToWindow(-2147483647 - 1), -2147483647 - 1);
    EXPECT_EQ(half.ToWindow(2147483647), 1073741824);

    // A length that exists shows at least one pixel; a window length back in design pixels is
    // rounded up, so it covers the window length.
    const SceneGeometry tiny = FitScene(60, 45); // 0.075
    EXPECT_EQ(tiny.LengthToWindow(5), 1);
    EXPECT_EQ(tiny.LengthToWindow(0), 0);
    EXPECT_EQ(tiny.ToDesignCeil(3), 40);
    EXPECT_EQ(g.ToDesignCeil(180), 100);
    EXPECT_EQ(g.ToDesignCeil(181), 101);
    EXPECT_EQ(SceneGeometry::Unscaled(640, 480).ToDesignCeil(77), 77);
}

// A place on the way through a step: the exact design position, rounded once in the window. At
// the end of the step it is ToWindow's pixel, at every scale.
TEST(SceneGeometryTest, APlaceBetweenStepsGoesToTheNearestWindowPixel)
{
    for (const SceneGeometry& g : {FitScene(1920, 1080), FitScene(3840, 2160), FitScene(400, 300),
                                   FitScene(1080, 1920), SceneGeometry::Unscaled(800, 600)}) {
        for (std::int32_t v = -400; v <= 1500; v += 7) {
            ASSERT_EQ(g.ToWindowBetween(v, 6, 1.0), g.ToWindow(v)) << v;
            ASSERT_EQ(g.ToWindowBetween(v, 0, 0.3), g.ToWindow(v)) << v;
            ASSERT_EQ(g.ToWindowBetween(v, 6, 0.0), g.ToWindow(v - 6)) << v;
            ASSERT_EQ(g.ToWindowBetween(v, -4, 0.5), g.ToWindow(v + 2)) << v;
        }
    }
    const SceneGeometry g = FitScene(1920, 1080);       // 1.8
    EXPECT_EQ(g.ToWindowBetween(100, 2, 0.5), 180 - 2); // 99 x 1.8 = 178.2
    EXPECT_EQ(g.ToWindowBetween(100, 2, 0.25), 177);    // 98.5 x 1.8 = 177.3
    EXPECT_EQ(g.ToWindowBetween(100, 2, 0.75), 179);    // 99.5 x 1.8 = 179.1
    // Out of range is taken as the nearest end; far-off places stay in range.
    EXPECT_EQ(g.ToWindowBetween(100, 2, 7.0), 180);
    EXPECT_EQ(g.ToWindowBetween(100, 2, -1.0), g.ToWindow(98));
    EXPECT_EQ(g.ToWindowBetween(-2147483647 - 1, 1000, 0.5), -2147483647 - 1);
}

}
}
