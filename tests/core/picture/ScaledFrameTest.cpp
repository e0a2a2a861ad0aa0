#include "core/picture/ScaledFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace fish {
namespace {

// Every design pixel different from its neighbours.
void DrawPattern(Bitmap& bitmap)
{
    for (std::int32_t y = 0; y < bitmap.Height(); ++y)
        for (std::int32_t x = 0; x < bitmap.Width(); ++x)
            bitmap.Set(x, y, Rgb(std::uint8_t(x), std::uint8_t(y), std::uint8_t(x / 256 + 4 * (y / 256))));
}

// The frame scaled as a whole, from the definition: each target pixel takes the design pixel
// under its centre.
Bitmap ScaledWhole(const Bitmap& design, std::int32_t width, std::int32_t height)
{
    Bitmap out(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const auto sx = static_cast<std::int32_t>((x + 0.5) * design.Width() / width);
            const auto sy = static_cast<std::int32_t>((y + 0.5) * design.Height() / height);
            out.Set(x, y, design.At(sx, sy));
        }
    return out;
}

// Presents into a picture of the window, as the module does into the painter's canvas, and checks
// that every area given lies in the window and that nothing outside those areas was written.
std::span<const Rect> PresentInto(ScaledFrame& frame, Bitmap& window)
{
    Bitmap before = window;
    const auto areas = frame.Present(window.Pixels(), window.Width());
    Bitmap written(window.Width(), window.Height());
    written.Fill(kBlack);
    for (const Rect& area : areas) {
        EXPECT_FALSE(area.Empty());
        EXPECT_EQ(Intersect(area, window.Bounds()), area) << "an area outside the window";
        written.FillRect(area, kWhite);
    }
    for (std::int32_t y = 0; y < window.Height(); ++y)
        for (std::int32_t x = 0; x < window.Width(); ++x)
            if (written.At(x, y) == kBlack && window.At(x, y) != before.At(x, y)) {
                ADD_FAILURE() << "wrote outside the areas it gave, at " << x << "," << y;
                return areas;
            }
    return areas;
}

TEST(ScaledFrame, ScalesTheWholeFrameToAnyWindowSize)
{
    struct Size {
        std::int32_t width, height;
    };
    for (Size size : {Size{1024, 768}, Size{400, 300}, Size{333, 217}, Size{1600, 1200},
                      Size{801, 599}, Size{1, 1}, Size{1920, 1080}}) {
        ScaledFrame frame(800, 600);
        DrawPattern(frame.Frame());
        frame.Resize(size.width, size.height);
        Bitmap window(size.width, size.height);
        PresentInto(frame, window);
        EXPECT_EQ(window, ScaledWhole(frame.Frame(), size.width, size.height))
            << size.width << "x" << size.height;
    }
}

TEST(ScaledFrame, AtTheDesignSizeTheFrameGoesOutAsItIs)
{
    ScaledFrame frame(800, 600);
    DrawPattern(frame.Frame());
    // A canvas with longer rows than the window, as shared memory may have.
    Bitmap canvas(900, 600);
    frame.Present(canvas.Pixels(), canvas.Width());
    frame.Frame().FillRect({0, 590, 20, 10}, Rgb(1, 2, 3));
    frame.MarkChanged({-10, 590, 30, 40}); // clipped to the frame
    frame.MarkChanged({900, 0, 10, 10});   // wholly outside: nothing
    const auto areas = frame.Present(canvas.Pixels(), canvas.Width());
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], (Rect{0, 590, 20, 10}));
    for (std::int32_t y = 0; y < 600; ++y)
        for (std::int32_t x = 0; x < 800; ++x)
            ASSERT_EQ(canvas.At(x, y), frame.Frame().At(x, y)) << x << "," << y;
    EXPECT_EQ(canvas.At(800, 0), kWhite) << "nothing beyond the window's width";
    EXPECT_TRUE(frame.Present(canvas.Pixels(), canvas.Width()).empty()) << "nothing changed since";
}

// Changing a few areas frame after frame and putting only what Present gives must leave the
// window exactly as scaling every frame whole would.
TEST(ScaledFrame, ScalingOnlyTheChangedAreasGivesTheWholeFramesPixels)
{
    struct Size {
        std::int32_t width, height;
    };
    std::mt19937 random(42);
    for (Size size : {Size{1024, 768}, Size{320, 240}, Size{517, 389}, Size{800, 600}}) {
        ScaledFrame frame(800, 600);
        DrawPattern(frame.Frame());
        frame.Resize(size.width, size.height);
        Bitmap window(size.width, size.height);
        frame.Present(window.Pixels(), window.Width());
        for (int step = 0; step < 40; ++step) {
            // Sprite-sized boxes, some thin, some reaching past the edges; sometimes more boxes
            // than the frame keeps apart.
            const int boxes = step % 10 == 9 ? 70 : 1 + static_cast<int>(random() % 12);
            for (int i = 0; i < boxes; ++i) {
                const Rect box{static_cast<std::int32_t>(random() % 900) - 50,
                               static_cast<std::int32_t>(random() % 700) - 50,
                               1 + static_cast<std::int32_t>(random() % 200),
                               1 + static_cast<std::int32_t>(random() % 150)};
                frame.Frame().FillRect(box, Rgb(std::uint8_t(random()), std::uint8_t(random()), 7));
                frame.MarkChanged(box);
            }
            if (step % 8 == 0)
                PresentInto(frame, window);
            else
                frame.Present(window.Pixels(), window.Width());
            ASSERT_EQ(window, ScaledWhole(frame.Frame(), size.width, size.height))
                << size.width << "x" << size.height << ", step " << step;
        }
    }
}

TEST(ScaledFrame, AResizeSendsTheWholeFrameAgain)
{
    ScaledFrame frame(800, 600);
    DrawPattern(frame.Frame());
    Bitmap window(800, 600);
    frame.Present(window.Pixels(), window.Width());
    frame.Resize(640, 480);
    const auto areas = frame.Present(window.Pixels(), window.Width());
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], (Rect{0, 0, 640, 480}));
    frame.MarkAllChanged();
    EXPECT_EQ(frame.Present(window.Pixels(), window.Width()).size(), 1u);
}

TEST(ScaledFrame, ReadsRowsFromAnotherPictureWithoutCopyingThem)
{
    ScaledFrame frame(800, 600);
    DrawPattern(frame.Frame());
    Bitmap scene(800, 575);
    scene.Fill(Rgb(0, 0, 200));
    Bitmap narrow(400, 600);
    narrow.Fill(Rgb(200, 0, 0));
    frame.ReadRowsFrom(narrow, 0); // not the design width: ignored
    frame.ReadRowsFrom(scene, 0);
    frame.Resize(400, 300);
    Bitmap window(400, 300);
    frame.Present(window.Pixels(), window.Width());
    EXPECT_EQ(window.At(0, 0), Rgb(0, 0, 200));
    EXPECT_EQ(window.At(399, 286), Rgb(0, 0, 200)); // centre on design row 573
    EXPECT_EQ(window.At(399, 288), frame.Frame().At(799, 577)) << "below the scene: the frame's own rows";

    // A change in the scene shows at the next present, read from the scene itself.
    scene.FillRect({100, 100, 10, 10}, Rgb(9, 9, 9));
    frame.MarkChanged({100, 100, 10, 10});
    frame.Present(window.Pixels(), window.Width());
    EXPECT_EQ(window.At(52, 52), Rgb(9, 9, 9));
}

TEST(ScaledFrame, TargetAreaHoldsExactlyThePixelsTakenFromTheDesignArea)
{
    ScaledFrame frame(800, 600);
    frame.Resize(400, 300); // every other design pixel: target x takes design 2x + 1
    EXPECT_EQ(frame.TargetAreaOf({0, 0, 1, 1}), (Rect{0, 0, 0, 0})); // no centre falls on it
    EXPECT_EQ(frame.TargetAreaOf({0, 0, 2, 2}), (Rect{0, 0, 1, 1}));
    EXPECT_EQ(frame.TargetAreaOf({1, 1, 4, 4}), (Rect{0, 0, 2, 2}));
    frame.Resize(1600, 1200); // each design pixel twice
    EXPECT_EQ(frame.TargetAreaOf({10, 20, 3, 1}), (Rect{20, 40, 6, 2}));
    EXPECT_EQ(frame.TargetAreaOf({799, 599, 5, 5}), (Rect{1598, 1198, 2, 2}));
}

}
}
