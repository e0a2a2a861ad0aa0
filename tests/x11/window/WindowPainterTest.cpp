// SPDX-License-Identifier: MIT
#include "x11/window/WindowPainter.h"

#include <gtest/gtest.h>

#include "support/PrivateXServer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace fish::x11 {
namespace {

// A 0xRRGGBB pattern in which every pixel differs from its neighbours.
std::vector<std::uint32_t> Pattern(int width, int height, int stride)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(stride) * height, 0xFFFFFFFF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * stride + x] =
                0xFF000000u |
                static_cast<std::uint32_t>((x * 7) << 16 | (y * 5) << 8 | (x + y) % 256);
    return pixels;
}

// Every case runs with the pixels going through shared memory and through the socket.
class WindowPainterTest : public ::testing::TestWithParam<Transfer> {
protected:
    void SetUp() override
    {
        if (!server_.Running())
            GTEST_SKIP() << "Xvfb could not be started";
        display_ = WindowConnection::Open();
        ASSERT_NE(display_, nullptr);
    }

    test::PrivateXServer server_;
    test::HostClient host_;
    std::unique_ptr<WindowConnection> display_;
};

TEST_P(WindowPainterTest, PutsPixelsUnchangedAtTheirPlace)
{
    const Window window = host_.MakeWindow(60, 50, 0xFF00FF);
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    // Rows longer than the picture (stride 40 for 30 pixels), as in a picture cut from a larger one.
    const auto pixels = Pattern(30, 20, 40);
    painter.Put(PixelView{pixels.data(), 30, 20, 40}, 5, 6);
    ASSERT_TRUE(display_->Sync());
    // Xvfb on this machine reaches our memory.
    EXPECT_EQ(painter.UsesSharedMemory(), GetParam() == Transfer::SharedMemoryWhenPossible);

    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(host_.PixelAt(window, 5 + x, 6 + y), pixels[y * 40 + x] & 0xFFFFFF)
                << "at " << x << "," << y;
    EXPECT_EQ(host_.PixelAt(window, 4, 6), 0xFF00FFu) << "nothing left of the picture";
    EXPECT_EQ(host_.PixelAt(window, 35, 6), 0xFF00FFu) << "nothing right of the picture";
    EXPECT_EQ(host_.PixelAt(window, 5, 26), 0xFF00FFu) << "nothing below the picture";
}

TEST_P(WindowPainterTest, PutsAPartOfThePicture)
{
    const Window window = host_.MakeWindow(60, 50, 0xFF00FF);
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    const auto pixels = Pattern(30, 20, 30);
    // The rectangle at (10, 4), 8 x 5, goes to (0, 0); a rectangle reaching past the picture is cut.
    painter.Put(PixelView{pixels.data(), 30, 20, 30}, 10, 4, 8, 5, 0, 0);
    painter.Put(PixelView{pixels.data(), 30, 20, 30}, 25, 15, 50, 50, 40, 30);
    ASSERT_TRUE(display_->Sync());

    EXPECT_EQ(host_.PixelAt(window, 0, 0), pixels[4 * 30 + 10] & 0xFFFFFF);
    EXPECT_EQ(host_.PixelAt(window, 7, 4), pixels[8 * 30 + 17] & 0xFFFFFF);
    EXPECT_EQ(host_.PixelAt(window, 8, 0), 0xFF00FFu);
    EXPECT_EQ(host_.PixelAt(window, 0, 5), 0xFF00FFu);
    EXPECT_EQ(host_.PixelAt(window, 44, 34), pixels[19 * 30 + 29] & 0xFFFFFF);
    EXPECT_EQ(host_.PixelAt(window, 45, 34), 0xFF00FFu);
    EXPECT_EQ(host_.PixelAt(window, 44, 35), 0xFF00FFu);
}

TEST_P(WindowPainterTest, FillsARectangle)
{
    const Window window = host_.MakeWindow(30, 30, 0xFF00FF);
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    painter.Fill(10, 10, 5, 4, 0x204060);
    ASSERT_TRUE(display_->Sync());
    EXPECT_EQ(host_.PixelAt(window, 10, 10), 0x204060u);
    EXPECT_EQ(host_.PixelAt(window, 14, 13), 0x204060u);
    EXPECT_EQ(host_.PixelAt(window, 15, 13), 0xFF00FFu);
    EXPECT_EQ(host_.PixelAt(window, 14, 14), 0xFF00FFu);
}

// Frame after frame, as the module puts them: each put shows its own pixels, whatever the
// last one left in shared memory, and a window that grew gets its new part too.
TEST_P(WindowPainterTest, PutsOneFrameAfterAnother)
{
    const Window window = host_.MakeWindow(40, 30, 0xFF00FF);
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    std::vector<std::uint32_t> frame(40 * 30, 0x112233);
    painter.Put(PixelView{frame.data(), 40, 30, 40}, 0, 0);
    ASSERT_TRUE(display_->Sync());
    std::fill(frame.begin(), frame.end(), 0x445566);
    painter.Put(PixelView{frame.data(), 40, 30, 40}, 10, 10, 5, 5, 10, 10);
    ASSERT_TRUE(display_->Sync());
    EXPECT_EQ(host_.PixelAt(window, 10, 10), 0x445566u);
    EXPECT_EQ(host_.PixelAt(window, 14, 14), 0x445566u);
    EXPECT_EQ(host_.PixelAt(window, 15, 15), 0x112233u) << "only the changed area goes out";
    EXPECT_EQ(host_.PixelAt(window, 0, 0), 0x112233u);

    XResizeWindow(host_.X(), window, 90, 70);
    XSync(host_.X(), False);
    std::vector<std::uint32_t> larger(90 * 70, 0x778899);
    painter.Put(PixelView{larger.data(), 90, 70, 90}, 0, 0);
    ASSERT_TRUE(display_->Sync());
    EXPECT_EQ(host_.PixelAt(window, 89, 69), 0x778899u);
    EXPECT_EQ(host_.PixelAt(window, 0, 0), 0x778899u);
}

TEST_P(WindowPainterTest, FramesWaitForTheServerWithoutLosingPixelsAndNoticeAVanishedWindow)
{
    const Window window = host_.MakeWindow(60, 50, 0xFF00FF);
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    ASSERT_TRUE(painter.AwaitServer()) << "nothing put yet: nothing to wait for";
    // Frame after frame into the same place, each frame's pixels different: each must arrive
    // whole, so the memory may only change once the server has read the last frame's.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(painter.AwaitServer());
        std::vector<std::uint32_t> pixels(40 * 30,
                                          0xFF000000u | std::uint32_t(0x102030 * (frame + 1)));
        painter.Put(PixelView{pixels.data(), 40, 30, 40}, 0, 0, 40, 30, 10, 10);
        painter.Put(PixelView{pixels.data(), 40, 30, 40}, 0, 0, 5, 5, 0, 0);
        painter.FinishFrame();
        ASSERT_TRUE(painter.AwaitServer());
        // Through the socket the pixels left with the request; only shared memory needs waiting.
        if (GetParam() == Transfer::Socket) {
            ASSERT_TRUE(display_->Sync());
        }
        EXPECT_EQ(host_.PixelAt(window, 10, 10), std::uint32_t(0x102030 * (frame + 1)) & 0xFFFFFF);
        EXPECT_EQ(host_.PixelAt(window, 49, 39), std::uint32_t(0x102030 * (frame + 1)) & 0xFFFFFF);
        EXPECT_EQ(host_.PixelAt(window, 4, 4), std::uint32_t(0x102030 * (frame + 1)) & 0xFFFFFF);
        EXPECT_EQ(host_.PixelAt(window, 5, 5), 0xFF00FFu)
            << "the completion request drew nothing new";
    }

    XDestroyWindow(host_.X(), window);
    XSync(host_.X(), False);
    std::vector<std::uint32_t> pixels(10 * 10, 0xFF123456u);
    painter.Put(PixelView{pixels.data(), 10, 10, 10}, 0, 0);
    painter.FinishFrame();
    // Through shared memory the wait itself brings the error; through the socket it comes soon.
    bool noticed = !painter.AwaitServer();
    for (int tries = 0; tries < 100 && !noticed && GetParam() == Transfer::Socket; ++tries) {
        usleep(10000);
        noticed = !painter.AwaitServer();
    }
    EXPECT_TRUE(noticed) << "a put into a vanished window must be noticed";
}

TEST_P(WindowPainterTest, AWordTakenWithTheWindowsNewsCostsTheNextWaitNoRoundTrip)
{
    // The host module looks at its window's news after each frame, which reads every event on the
    // connection, the completion word included. The sync of that look already says the server
    // has read the frame: the wait before the next frame must not ask the server again.
    const Window window = host_.MakeWindow(60, 50, 0xFF00FF);
    ASSERT_TRUE(display_->Watch(window));
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    Display* x = static_cast<Display*>(display_->Native());
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<std::uint32_t> pixels(20 * 20,
                                          0xFF000000u | std::uint32_t(0x204060 * (frame + 1)));
        painter.Put(PixelView{pixels.data(), 20, 20, 20}, 0, 0);
        painter.FinishFrame();
        const WindowNews news = display_->TakeNews(window);
        ASSERT_TRUE(news.error.empty()) << news.error;
        const unsigned long requestsBefore = NextRequest(x);
        ASSERT_TRUE(painter.AwaitServer());
        EXPECT_EQ(NextRequest(x), requestsBefore)
            << "frame " << frame << ": the wait sent a request";
        EXPECT_EQ(host_.PixelAt(window, 19, 19), std::uint32_t(0x204060 * (frame + 1)) & 0xFFFFFF);
    }
}

TEST_P(WindowPainterTest, PiecesBeyondThePoolsRoomEachShowTheirOwnPixels)
{
    // A frame drawn whole in bands, as the module sends its first frame: far more pieces than
    // the pool holds (a megabyte for this window), each band its own colour. Memory the server
    // has not read yet must never take the next pieces. Then a piece larger than the whole pool.
    constexpr int kWidth = 640, kHeight = 480, kRows = 48;
    const Window window = host_.MakeWindow(kWidth, kHeight, 0xFF00FF);
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    const auto colour = [](int frame, int band) {
        return 0xFF000000u | std::uint32_t(frame * 0x400000 + band * 0x000907 + 0x1020);
    };
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(painter.AwaitServer());
        for (int band = 0; band * kRows < kHeight; ++band) {
            const Canvas piece = painter.PieceFor(kWidth, kRows);
            ASSERT_NE(piece.pixels, nullptr);
            ASSERT_EQ(piece.stride, kWidth);
            std::fill(piece.pixels, piece.pixels + kWidth * kRows, colour(frame, band));
            painter.PutPiece(0, band * kRows);
        }
        painter.FinishFrame();
        ASSERT_TRUE(painter.AwaitServer());
        ASSERT_TRUE(display_->Sync());
        for (int y = 0; y < kHeight; y += kRows / 2)
            for (int x : {0, kWidth - 1})
                ASSERT_EQ(host_.PixelAt(window, x, y), colour(frame, y / kRows) & 0xFFFFFF)
                    << "frame " << frame << " at " << x << "," << y;
    }
    EXPECT_EQ(painter.UsesSharedMemory(), GetParam() == Transfer::SharedMemoryWhenPossible);

    const Canvas large = painter.PieceFor(kWidth, 450);
    ASSERT_NE(large.pixels, nullptr);
    std::fill(large.pixels, large.pixels + kWidth * 450, 0xFF336699u);
    painter.PutPiece(0, 20);
    painter.FinishFrame();
    ASSERT_TRUE(painter.AwaitServer());
    ASSERT_TRUE(display_->Sync());
    EXPECT_EQ(host_.PixelAt(window, 0, 20), 0x336699u);
    EXPECT_EQ(host_.PixelAt(window, kWidth - 1, 469), 0x336699u);
    EXPECT_EQ(host_.PixelAt(window, 0, 19), colour(2, 0) & 0xFFFFFF);
    EXPECT_EQ(host_.PixelAt(window, 0, 470), colour(2, 470 / kRows) & 0xFFFFFF);
}

// At the refresh, each frame goes into the window whole at a refresh of its own, which the next
// frame waits for: the window then shows the frame (what it did not put stays as the frame
// before left it), at a count of refreshes past the last frame's, at a time on this machine's
// clock. A window of another size gets a picture of its size.
TEST_P(WindowPainterTest, AtTheRefreshEachFrameIsShownByARefreshOfItsOwn)
{
    const Window window = host_.MakeWindow(60, 50, 0xFF00FF);
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    ASSERT_TRUE(display_->HasPresent());
    ASSERT_TRUE(painter.PresentAtRefresh()) << "Xvfb offers the Present extension";
    EXPECT_FALSE(painter.LastShownRefresh()) << "nothing shown yet";
    std::vector<std::uint32_t> whole(60 * 50, 0xFF203040u);
    painter.Put(PixelView{whole.data(), 60, 50, 60}, 0, 0);
    painter.FinishFrame();
    ASSERT_TRUE(painter.AwaitServer());
    ASSERT_TRUE(painter.LastShownRefresh());
    std::uint64_t refresh = *painter.LastShownRefresh();
    EXPECT_EQ(host_.PixelAt(window, 59, 49), 0x203040u);
    for (int frame = 1; frame <= 8; ++frame) {
        const std::uint32_t colour = 0xFF000000u | std::uint32_t(0x0A1427 * frame);
        std::vector<std::uint32_t> part(20 * 10, colour);
        painter.Put(PixelView{part.data(), 20, 10, 20}, 5 * frame, 3 * frame);
        painter.Fill(0, 49, 60, 1, colour & 0xFFFFFF);
        painter.FinishFrame();
        ASSERT_TRUE(painter.AwaitServer());
        ASSERT_TRUE(painter.LastShownRefresh());
        EXPECT_GT(*painter.LastShownRefresh(), refresh) << "frame " << frame;
        refresh = *painter.LastShownRefresh();
        EXPECT_EQ(host_.PixelAt(window, 5 * frame, 3 * frame), colour & 0xFFFFFF) << frame;
        EXPECT_EQ(host_.PixelAt(window, 5 * frame + 19, 3 * frame + 9), colour & 0xFFFFFF);
        EXPECT_EQ(host_.PixelAt(window, 59, 49), colour & 0xFFFFFF) << "the fill goes out too";
        EXPECT_EQ(host_.PixelAt(window, 0, 0), 0x203040u) << "what the frames did not put";
    }
    ASSERT_TRUE(painter.LastShown()) << "the server runs on this machine, on its clock";
    EXPECT_LT(std::chrono::steady_clock::now() - *painter.LastShown(), std::chrono::seconds(1));

    XResizeWindow(host_.X(), window, 90, 70);
    XSync(host_.X(), False);
    painter.WindowResized();
    std::vector<std::uint32_t> larger(90 * 70, 0xFF778899u);
    painter.Put(PixelView{larger.data(), 90, 70, 90}, 0, 0);
    painter.FinishFrame();
    ASSERT_TRUE(painter.AwaitServer());
    EXPECT_EQ(host_.PixelAt(window, 89, 69), 0x778899u);
}

// This thread's processor time so far.
std::chrono::microseconds ThreadTime()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// The wait for the refresh sleeps on the connection even while other events wait in the queue
// for the window's news (an uncovered part, here, before each wait): they must not wake it again
// and again until the refresh comes. Judged over ten refreshes' waits (about a sixth of a
// second): a wait that spun would have used most of that time, one that sleeps next to none.
TEST_P(WindowPainterTest, TheWaitForTheRefreshSleepsWhileOtherEventsWait)
{
    const Window window = host_.MakeWindow(60, 50, 0xFF00FF);
    ASSERT_TRUE(display_->Watch(window));
    auto opened = WindowPainter::Open(*display_, window, GetParam());
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    ASSERT_TRUE(painter.PresentAtRefresh());
    std::vector<std::uint32_t> pixels(60 * 50, 0xFF203040u);
    std::chrono::microseconds busy{0};
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 10; ++frame) {
        painter.Put(PixelView{pixels.data(), 60, 50, 60}, 0, 0);
        painter.FinishFrame();
        XClearArea(host_.X(), window, 0, 0, 5, 5, True);
        XSync(host_.X(), False);
        const auto before = ThreadTime();
        ASSERT_TRUE(painter.AwaitServer());
        busy += ThreadTime() - before;
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(display_->TakeNews(window).exposed) << "the events stayed for the news";
    EXPECT_LT(busy * 4, waited) << "the wait spun on the events in the queue";
}

INSTANTIATE_TEST_SUITE_P(Transfers, WindowPainterTest,
                         ::testing::Values(Transfer::SharedMemoryWhenPossible, Transfer::Socket),
                         [](const auto& parameter) {
                             return parameter.param == Transfer::Socket ? "Socket" : "SharedMemory";
                         });

// On a 16-bit screen (5 bits red, 6 green, 5 blue) the words are converted on the way.
class WindowPainter16BitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.Running())
            GTEST_SKIP() << "Xvfb could not be started";
        display_ = WindowConnection::Open();
        ASSERT_NE(display_, nullptr);
    }

    test::PrivateXServer server_{"320x240x16"};
    test::HostClient host_;
    std::unique_ptr<WindowConnection> display_;
};

TEST_F(WindowPainter16BitTest, ConvertsEachColourIntoTheScreensFormat)
{
    const Window window = host_.MakeWindow(8, 2, 0);
    auto opened = WindowPainter::Open(*display_, window);
    ASSERT_TRUE(opened) << opened.Error();
    WindowPainter& painter = **opened;
    struct Case {
        std::uint32_t rgb;
        unsigned long pixel565;
    };
    const std::vector<Case> cases = {
        {0xFF0000, 0xF800}, {0x00FF00, 0x07E0}, {0x0000FF, 0x001F}, {0xFFFFFF, 0xFFFF},
        {0x000000, 0x0000}, {0x808080, 0x8410}, {0x0F0F0F, 0x0861}, {0xFF8040, 0xFC08},
    };
    std::vector<std::uint32_t> row;
    for (const Case& c : cases)
        row.push_back(c.rgb);
    painter.Put(PixelView{row.data(), 8, 1, 8}, 0, 0);
    painter.Fill(0, 1, 8, 1, 0xFF8040);
    ASSERT_TRUE(display_->Sync());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(host_.PixelAt(window, static_cast<int>(i), 0), cases[i].pixel565)
            << std::hex << cases[i].rgb;
    EXPECT_EQ(host_.PixelAt(window, 3, 1), 0xFC08u);
}

}
}
