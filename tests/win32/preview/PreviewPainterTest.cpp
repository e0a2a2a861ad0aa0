// SPDX-License-Identifier: MIT
#include "win32/preview/PreviewPainter.h"

#include "support/Windows.h"
#include "win32/app/Roads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace fish::win32 {
namespace {

using namespace std::chrono_literals;
using test::Grab;
using test::Part;
using test::TestWindow;

// Writes the handle as a signed decimal number, the form in which PaintPreview expects to be told
// its window.
std::string TextOf(HWND window)
{
    return std::to_string(static_cast<long long>(reinterpret_cast<LONG_PTR>(window)));
}

Bitmap Solid(std::int32_t width, std::int32_t height, Pixel colour)
{
    Bitmap solid(width, height);
    solid.Fill(colour);
    return solid;
}

// Wine shows a window's painting only when it comes from the window's own process, so the
// pixels are looked at here, with the host's window made by the test itself.
TEST(PreviewPainterTest, TheScreenshotLandsUnscaledAtTheTopLeftBlackBeyond)
{
    const Bitmap screenshot = test::BitmapResource("SCREENSHOT");
    ASSERT_EQ(screenshot.Width(), 150);
    ASSERT_EQ(screenshot.Height(), 113);
    struct Case {
        int width, height;
    };
    // The three hosts are exactly the screenshot's size, smaller on both sides, and larger on both
    // sides, so cropping and filling are both covered.
    for (const Case size : {Case{150, 113}, Case{100, 80}, Case{320, 200}}) {
        TestWindow host(size.width, size.height);
        PreviewPainter painter(host.Handle());
        ASSERT_NE(painter.Window(), nullptr);
        EXPECT_EQ(GetParent(painter.Window()), host.Handle()) << "a child window of the host's";
        // Painting is called directly, without a message loop, so the result can be grabbed at
        // once.
        painter.Paint();
        const Bitmap shown = Grab(host.Handle());
        // Only the overlap is compared: a 100 x 80 host shows the top left 100 x 80 pixels,
        // cropped and not shrunk.
        const int w = std::min(size.width, 150);
        const int h = std::min(size.height, 113);
        EXPECT_EQ(Part(shown, 0, 0, w, h), Part(screenshot, 0, 0, w, h))
            << size.width << " x " << size.height;
        // In the 320 x 200 host the rest is split into a strip of 170 x 200 on the right and one
        // of 150 x 87 below the screenshot, and both must be black.
        if (size.width > 150) {
            EXPECT_EQ(Part(shown, 150, 0, size.width - 150, size.height),
                      Solid(size.width - 150, size.height, kBlack));
            EXPECT_EQ(Part(shown, 0, 113, 150, size.height - 113),
                      Solid(150, size.height - 113, kBlack));
        }
    }
}

TEST(PreviewPainterTest, WhatTheHostDrawsOverIsPaintedAgain)
{
    TestWindow host(150, 113);
    PreviewPainter painter(host.Handle());
    painter.Paint();
    HDC dc = GetDC(painter.Window());
    const RECT all{0, 0, 150, 113};
    // Drawing straight into the window leaves nothing marked as needing a repaint, so the second
    // Paint has to draw regardless.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(painter.Window(), dc);
    painter.Paint();
    EXPECT_EQ(Grab(host.Handle()), test::BitmapResource("SCREENSHOT"));
}

TEST(PaintPreviewTest, PaintsWhileVisibleAndEndsSoonAfterTheWindowIsHidden)
{
    TestWindow host(150, 113);
    Bitmap seen;
    auto hidden = std::chrono::steady_clock::now();
    // Scheduled first, because PaintPreview keeps this thread until the window is hidden. The
    // picture is grabbed before hiding, while it can still be seen.
    test::RunLater(350ms, [&] {
        seen = Grab(host.Handle());
        ShowWindow(host.Handle(), SW_HIDE);
        hidden = std::chrono::steady_clock::now();
    });
    EXPECT_EQ(PaintPreview(TextOf(host.Handle())), 0);
    const auto late = std::chrono::steady_clock::now() - hidden;
    EXPECT_EQ(seen, test::BitmapResource("SCREENSHOT"));
    // Measured from the moment of hiding, not from the start, so the 350 ms of ordinary painting
    // do not count.
    EXPECT_LT(late, 250ms) << "painting goes on after the window was hidden";
    EXPECT_EQ(GetWindow(host.Handle(), GW_CHILD), nullptr)
        << "the painter's window is gone with it";
}

TEST(PaintPreviewTest, AWindowShownLaterIsPaintedOnceShownAndDestroyingItEndsThePainter)
{
    // The third argument leaves the window hidden, so PaintPreview has to tell a window not shown
    // yet from one that has been hidden again.
    TestWindow host(150, 113, false);
    Bitmap seen;
    // The inner delay starts only when the window is shown, so the window is destroyed about 600
    // ms after the start. The check for at least 550 ms below leaves some room for the timer.
    test::RunLater(300ms, [&] {
        ShowWindow(host.Handle(), SW_SHOWNOACTIVATE);
        test::RunLater(300ms, [&] {
            seen = Grab(host.Handle());
            DestroyWindow(host.Handle());
        });
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PaintPreview(TextOf(host.Handle())), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 550ms)
        << "the painter did not wait for the window";
    EXPECT_EQ(seen, test::BitmapResource("SCREENSHOT"));
}

TEST(PaintPreviewTest, AHandleOfNoWindowEndsAtOnceWithOne)
{
    HWND gone = nullptr;
    {
        // The inner block destroys the host at its end, which leaves a number that was a window's
        // handle but no longer is.
        TestWindow host(10, 10);
        gone = host.Handle();
    }
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PaintPreview(TextOf(gone)), 1) << "nothing was painted: a failure";
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
}

TEST(PaintPreviewTest, TextThatIsNoNumberIsReportedInABoxAndEndsWithOne)
{
    std::string said;
    // The error box blocks PaintPreview until it is answered, so the reply has to be arranged
    // beforehand. The text is read first and OK is posted after it.
    test::RunLater(300ms, [&] {
        HWND box = test::FindOwnWindow("#32770", kDefaultTitle);
        if (!box)
            return;
        said = test::MessageBoxText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(PaintPreview("abc"), 1);
    EXPECT_EQ(said, "'abc' is not a valid integer value.");
}

}
}
