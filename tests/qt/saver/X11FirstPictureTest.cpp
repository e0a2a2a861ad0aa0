// SPDX-License-Identifier: MIT
#include "core/scene/FishScene.h"
#include "core/settings/Settings.h"
#include "qt/saver/X11SaverSurfaces.h"

// Xlib's headers last, whose macros would clash with the names above.
#include "support/PrivateXServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace fish {
namespace {

// Checks on a private X server that the first picture covers exactly its area with the scene's
// sketch and the strip below, and that it vanishes with its owner. The root is first painted in
// one known colour, so untouched and uncovered pixels can be told apart from drawn ones. The
// expected sketch is made again from the same scene and compared with a read of the screen. Each
// change made through the client is synced before the next check depends on it.
constexpr unsigned long kBefore = 0xFF00FF; // what the screen shows before the saver
constexpr unsigned long kStrip = 0x0B2D52;  // the ticker strip's dark sea blue

// The root window's pixels over the area (what the screen shows), 0xRRGGBB, row by row.
std::vector<unsigned long> ScreenPixels(test::HostClient& client, const ScreenArea& area)
{
    std::vector<unsigned long> pixels;
    // Reading the root window also picks up the windows lying over it, which is how the picture
    // becomes visible to the test.
    XImage* image = XGetImage(client.X(), DefaultRootWindow(client.X()), area.X, area.Y,
                              unsigned(area.Width), unsigned(area.Height), AllPlanes, ZPixmap);
    // A failed read gives an empty list, so callers check the size before they index into it.
    if (!image)
        return pixels;
    for (int y = 0; y < area.Height; ++y)
        for (int x = 0; x < area.Width; ++x)
            pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

TEST(X11FirstPictureTest, TheSketchShowsOverTheAreaUntilItGoesWithoutWaitingForTheArt)
{
    test::PrivateXServer server("640x480x24");
    if (!server.Running())
        GTEST_SKIP() << "Xvfb could not be started";
    test::HostClient client;
    const Window root = DefaultRootWindow(client.X());
    XSetWindowBackground(client.X(), root, kBefore);
    // Setting the background changes no pixels by itself; the clear paints it.
    XClearWindow(client.X(), root);
    XSync(client.X(), False);

    // A monitor of 400 x 300 at 100, 50; with a message, so the strip is below the scene.
    const ScreenArea area{100, 50, 400, 300};
    Parametertype settings;
    settings.Message = "Hello";
    FishScene scene;
    // A fixed seed keeps the scene the same from run to run.
    scene.Random().SeedRandomWith(7);
    scene.SetQuickStart(true);
    scene.PrepareScene(settings, FitScene(area.Width, area.Height));
    scene.StartScene();
    const std::int32_t rows = scene.WindowSceneHeight();
    // With no rows left below the scene, the strip check further down would compare nothing and
    // still pass.
    ASSERT_LT(rows, area.Height);

    X11SaverSurfaces surfaces;
    std::unique_ptr<FirstPicture> shown = surfaces.ShowFirstPicture(area, scene);
    ASSERT_TRUE(shown);
    // Still preparing after the picture is up means that showing it did not wait for the scaled
    // art.
    EXPECT_TRUE(scene.Preparing()) << "the sketch is made from the design-size art";

    Bitmap sketch(area.Width, rows);
    scene.SketchRows(sketch, 0);
    const std::vector<unsigned long> screen = ScreenPixels(client, area);
    // 400 x 300 must give 120000 pixels, or the index y * width + x below would run past the end.
    ASSERT_EQ(screen.size(), std::size_t(area.Width) * std::size_t(area.Height));
    std::int32_t wrongScene = 0;
    std::int32_t wrongStrip = 0;
    for (std::int32_t y = 0; y < area.Height; ++y) {
        for (std::int32_t x = 0; x < area.Width; ++x) {
            const unsigned long seen = screen[std::size_t(y * area.Width + x)];
            // The top byte is masked off as in ScreenPixels, leaving only the colour to compare.
            if (y < rows)
                wrongScene += seen != (sketch.At(x, y) & 0xFFFFFF);
            else
                wrongStrip += seen != kStrip;
        }
    }
    EXPECT_EQ(wrongScene, 0) << "pixels of the scene's rows that are not the sketch's";
    EXPECT_EQ(wrongStrip, 0) << "pixels below the scene that are not the strip's colour";
    // A single pixel at 99, 50, just left of the area's first column.
    EXPECT_EQ(ScreenPixels(client, {area.X - 1, area.Y, 1, 1}).at(0), kBefore)
        << "nothing beside the area is covered";

    // The saver's window over it: covered only once that window is on the screen.
    Window saver = client.MakeWindow(area.Width, area.Height, 0x123456, 0, false);
    EXPECT_FALSE(shown->CoveredBy(saver));
    XMapWindow(client.X(), saver);
    // The surfaces were not given this client's connection, so the server must have handled the
    // mapping before they ask about the window.
    XSync(client.X(), False);
    EXPECT_TRUE(shown->CoveredBy(saver));
    XDestroyWindow(client.X(), saver);
    XSync(client.X(), False);
    EXPECT_FALSE(shown->CoveredBy(saver)) << "a window that is gone covers nothing";

    // Destroying the object is what takes the picture down, so the screen is read only afterwards.
    shown.reset();
    const std::vector<unsigned long> after = ScreenPixels(client, area);
    EXPECT_EQ(std::count(after.begin(), after.end(), kBefore), std::ptrdiff_t(after.size()))
        << "once it goes, the screen shows what it showed before";
}

}
}
