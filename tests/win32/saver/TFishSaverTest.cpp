// SPDX-License-Identifier: MIT
#include "win32/saver/TFishSaver.h"

#include "core/modes/ModeChoice.h"
#include "core/scene/SceneGeometry.h"
#include "support/SettingsFiles.h"
#include "support/TempDir.h"
#include "support/Windows.h"
#include "win32/app/Application.h"
#include "win32/drawing/TickerText.h"
#include "win32/saver/WinSaverSystem.h"
#include "win32/settings/SettingsLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish::win32 {
namespace {

using namespace std::chrono_literals;

// A display that lists modes and records switches without changing the real screen.
class RecordingModes : public ModeBackend {
public:
    explicit RecordingModes(std::vector<ModeDescription> modes)
        : modes_(std::move(modes))
    {}
    std::optional<ModeDescription> DescribeMode(std::uint32_t number) override
    {
        if (number >= modes_.size())
            return std::nullopt;
        return modes_[number];
    }
    Displaymodetype CurrentMode() override { return current_; }
    bool ChangeMode(const ModeRequest& request) override
    {
        requests.push_back(request);
        current_ = {std::int32_t(request.Mode.Width), std::int32_t(request.Mode.Height),
                    std::int32_t(request.Mode.Frequency)};
        return true;
    }
    std::vector<ModeRequest> requests;

private:
    std::vector<ModeDescription> modes_;
    Displaymodetype current_{1024, 768, 60};
};

const std::vector<ModeDescription> kUsualModes{{1024, 768, 32, 60},
                                               {800, 600, 32, 60},
                                               {800, 600, 16, 85},
                                               {800, 600, 32, 75},
                                               {640, 480, 32, 60}};

bool ScreenSaverRunning()
{
    BOOL running = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    return running != FALSE;
}

class TFishSaverTest : public ::testing::Test {
protected:
    void WriteSettings(const std::string& body)
    {
        test::WriteText(UserIniFileName(), "[Settings]\n" + body);
    }

    // Runs the saver; `during` runs once from inside its loop after `after` and once the loop has
    // drawn a few frames (preparing art at a scale takes a while on a busy machine), then a key
    // ends it.
    void RunSaver(TFishSaver& saver, std::chrono::milliseconds after,
                  std::function<void(TFishSaver&)> during)
    {
        test::RunLater(after, [&saver, during] { WhenRunning(saver, during, 100, true); });
        saver.Run();
    }

    // Runs `during` once the saver has drawn a few frames; then a key ends the run, if asked to.
    static void WhenRunning(TFishSaver& saver, std::function<void(TFishSaver&)> during,
                            int triesLeft, bool thenKey)
    {
        if (saver.FramesDrawn() < 6 && triesLeft > 0) {
            test::RunLater(100ms, [&saver, during, triesLeft, thenKey] {
                WhenRunning(saver, during, triesLeft - 1, thenKey);
            });
            return;
        }
        if (during)
            during(saver);
        if (thenKey)
            PostMessageA(saver.Handle(), WM_KEYDOWN, VK_SPACE, 0);
    }

    test::ScopedSettingsFiles files;
    std::vector<std::string> sounds;
    TFishSaver::SoundCall recordSound = [this](const char* name) {
        sounds.push_back(name ? name : "(stop)");
    };
};

TEST_F(TFishSaverTest, FramesReachTheWindowExactlyAsTheSceneComposedThem)
{
    WriteSettings("Message=Hello, fish!\n");
    RecordingModes modes(kUsualModes);
    WinSaverSystem system(modes);
    TFishSaver saver(system, nullptr, recordSound);
    Bitmap shown;
    Bitmap composed;
    Bitmap strip;
    std::int64_t frames = 0;
    bool flagged = false;
    RunSaver(saver, 600ms, [&](TFishSaver& running) {
        // Between two frames: the window shows the last one.
        shown = test::Grab(running.Handle());
        composed = running.Scene().SceneBmp();
        frames = running.FramesDrawn();
        flagged = ScreenSaverRunning();
        // The recorder switches nothing: the scene is fitted to the screen as it is.
        const SceneGeometry& geometry = running.Scene().Geometry();
        TickerText ticker;
        ticker.SetScale(geometry);
        ticker.SetMessage("Hello, fish!");
        strip = Bitmap(geometry.WindowWidth, ticker.StripHeight());
        ticker.PaintInto(strip, running.Scene().TickerShownAt());
    });
    EXPECT_GT(frames, 5);
    ASSERT_EQ(composed.Width(), GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(composed.Height(), GetSystemMetrics(SM_CYSCREEN) - strip.Height());
    EXPECT_EQ(test::Part(shown, 0, 0, composed.Width(), composed.Height()), composed);
    EXPECT_EQ(test::Part(shown, 0, composed.Height(), strip.Width(), strip.Height()), strip)
        << "the message strip below the scene";
    EXPECT_TRUE(flagged) << "the system was not told that a screen saver runs";
    EXPECT_FALSE(ScreenSaverRunning()) << "the running flag stays after the end";
    EXPECT_EQ(saver.Handle(), nullptr) << "the window closes at the end";
}

TEST_F(TFishSaverTest, TheDisplayIsSwitchedAtTheHighestRateAndPutBack)
{
    RecordingModes modes(kUsualModes);
    WinSaverSystem system(modes);
    TFishSaver saver(system, nullptr, recordSound);
    std::size_t requestsDuring = 0;
    RunSaver(saver, 200ms, [&](TFishSaver&) { requestsDuring = modes.requests.size(); });
    EXPECT_EQ(requestsDuring, 1u);
    ASSERT_EQ(modes.requests.size(), 2u);
    const std::uint32_t mask =
        ModeField::PelsWidth | ModeField::PelsHeight | ModeField::DisplayFrequency;
    EXPECT_EQ(modes.requests[0].Fields, mask);
    EXPECT_EQ(modes.requests[0].Mode.Width, 800u);
    EXPECT_EQ(modes.requests[0].Mode.Height, 600u);
    EXPECT_EQ(modes.requests[0].Mode.Frequency, 85u) << "the highest rate at any depth";
    EXPECT_EQ(modes.requests[0].Mode.BitsPerPel, 32u)
        << "mode 0's depth, which the mask leaves alone";
    EXPECT_EQ(modes.requests[1].Fields, mask);
    EXPECT_EQ(modes.requests[1].Mode.Width, 1024u);
    EXPECT_EQ(modes.requests[1].Mode.Height, 768u);
    EXPECT_EQ(modes.requests[1].Mode.Frequency, 60u);
}

TEST_F(TFishSaverTest, WithoutAn800x600ModeTheMessageShowsAndNothingIsSwitched)
{
    RecordingModes modes({{1024, 768, 32, 60}, {640, 480, 32, 60}});
    WinSaverSystem system(modes);
    TFishSaver saver(system, nullptr, recordSound);
    std::string said;
    test::RunLater(300ms, [&] {
        HWND box = test::FindOwnWindow("#32770", kApplicationTitle);
        if (!box)
            return;
        said = test::MessageBoxText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    saver.Run();
    EXPECT_EQ(said, "Sorry, your video card capability is not sufficient for this screensaver.");
    EXPECT_TRUE(modes.requests.empty());
    EXPECT_EQ(saver.FramesDrawn(), 0);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(TFishSaverTest, ACloseFromOutsideEndsTheRunAndPutsTheDisplayBack)
{
    RecordingModes modes(kUsualModes);
    WinSaverSystem system(modes);
    TFishSaver saver(system, nullptr, recordSound);
    test::RunLater(300ms, [&] { PostMessageA(saver.Handle(), WM_CLOSE, 0, 0); });
    saver.Run();
    ASSERT_EQ(modes.requests.size(), 2u);
    EXPECT_EQ(modes.requests[1].Mode.Width, 1024u);
    EXPECT_EQ(saver.Handle(), nullptr);
    EXPECT_FALSE(ScreenSaverRunning());
}

TEST_F(TFishSaverTest, WithSwitchingOffTheModeIsKeptAndTheSceneFillsTheWholeScreen)
{
    WriteSettings("Switch display mode=0\n");
    // Not even an 800 x 600 mode: with switching off none is needed, and no box shows.
    RecordingModes modes({{1024, 768, 32, 60}});
    WinSaverSystem system(modes);
    TFishSaver saver(system, nullptr, recordSound);
    Bitmap shown;
    Bitmap composed;
    RunSaver(saver, 600ms, [&](TFishSaver& running) {
        shown = test::Grab(running.Handle());
        composed = running.Scene().SceneBmp();
    });
    EXPECT_TRUE(modes.requests.empty()) << "the mode was changed";
    const std::int32_t width = GetSystemMetrics(SM_CXSCREEN);
    const std::int32_t height = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(saver.Scene().Geometry(), FitScene(width, height));
    ASSERT_EQ(composed.Width(), width);
    ASSERT_EQ(composed.Height(), height) << "no message: the scene reaches the bottom edge";
    EXPECT_EQ(shown, composed) << "the window shows the scene to its bottom-right corner";
}

// Two monitors as the system could list them inside the test's desktop: the primary's window
// covers the first, a silent scene of its own the second; a move over the second counts in
// screen coordinates and ends the run.
TEST_F(TFishSaverTest, EveryOtherMonitorShowsAFittedSceneOfItsOwn)
{
    WriteSettings("Switch display mode=0\nBackground=3\n");
    RecordingModes modes(kUsualModes);
    const std::vector<ScreenArea> areas{{0, 0, 640, 480}, {640, 0, 384, 288}};
    WinSaverSystem system(modes, nullptr, [&] { return areas; });
    TFishSaver saver(system, nullptr, recordSound);
    SetCursorPos(700, 100); // over the second monitor: a move there has client coordinates >= 0
    Bitmap shownSecond;
    Bitmap composedSecond;
    RECT secondPlace{};
    std::size_t others = 0;
    bool stillRunning = false;
    bool keyNeeded = false;
    // Once it runs: look at the second monitor and move 2 pixels right of where the pointer was
    // over it; a moment later, check it still runs and move 100 pixels away over it. Should that
    // not end the run, a key does, later.
    auto look = [&](TFishSaver& running) {
        others = running.OtherMonitors().Count();
        if (others != 1) {
            PostMessageA(running.Handle(), WM_KEYDOWN, VK_SPACE, 0);
            return;
        }
        HWND second = running.OtherMonitors().Window(0);
        GetWindowRect(second, &secondPlace);
        shownSecond = test::Grab(second);
        composedSecond = running.OtherMonitors().Scene(0).SceneBmp();
        const POINT start = running.StartPos();
        PostMessageA(second, WM_MOUSEMOVE, 0, MAKELPARAM(start.x - 640 + 2, start.y));
        test::RunLater(300ms, [&running, &stillRunning, &keyNeeded] {
            stillRunning = running.Handle() != nullptr;
            if (running.OtherMonitors().Count() == 1)
                PostMessageA(running.OtherMonitors().Window(0), WM_MOUSEMOVE, 0,
                             MAKELPARAM(300, 200));
            test::RunLater(3000ms, [&running, &keyNeeded] {
                keyNeeded = running.Handle() != nullptr;
                if (keyNeeded)
                    PostMessageA(running.Handle(), WM_KEYDOWN, VK_SPACE, 0);
            });
        });
    };
    test::RunLater(300ms, [&saver, look] { WhenRunning(saver, look, 100, false); });
    saver.Run();
    ASSERT_EQ(others, 1u);
    EXPECT_EQ(secondPlace.left, 640);
    EXPECT_EQ(secondPlace.right - secondPlace.left, 384);
    EXPECT_EQ(secondPlace.bottom - secondPlace.top, 288);
    EXPECT_EQ(saver.Scene().Geometry(), FitScene(640, 480));
    ASSERT_EQ(composedSecond.Width(), 384);
    ASSERT_EQ(composedSecond.Height(), 288);
    EXPECT_EQ(shownSecond, composedSecond) << "the second window shows its own scene";
    EXPECT_TRUE(stillRunning) << "a move within the slack over the second monitor ended the run";
    EXPECT_FALSE(keyNeeded) << "a move over the second monitor did not end the run";
    EXPECT_EQ(saver.OtherMonitors().Count(), 0u) << "the other windows close with the run";
}

// Another monitor's window closed from outside: the run leaves that monitor out and goes on on
// the primary's.
TEST_F(TFishSaverTest, AMonitorsWindowClosedFromOutsideIsLeftOut)
{
    WriteSettings("Switch display mode=0\n");
    RecordingModes modes(kUsualModes);
    const std::vector<ScreenArea> areas{{0, 0, 640, 480}, {640, 0, 384, 288}};
    WinSaverSystem system(modes, nullptr, [&] { return areas; });
    TFishSaver saver(system, nullptr, recordSound);
    HWND second = nullptr;
    std::int64_t framesAtClose = 0;
    bool leftOut = false;
    bool wentOn = false;
    // Once the monitor has gone (or after a few seconds): is its window gone and does the
    // primary still draw? Then a key ends the run.
    std::function<void(int)> look = [&](int triesLeft) {
        leftOut = saver.OtherMonitors().Count() == 0 && !IsWindow(second);
        wentOn = saver.Handle() != nullptr && saver.FramesDrawn() > framesAtClose + 2;
        if ((!leftOut || !wentOn) && triesLeft > 0) {
            test::RunLater(100ms, [&look, triesLeft] { look(triesLeft - 1); });
            return;
        }
        PostMessageA(saver.Handle(), WM_KEYDOWN, VK_SPACE, 0);
    };
    auto close = [&](TFishSaver& running) {
        if (running.OtherMonitors().Count() != 1) {
            PostMessageA(running.Handle(), WM_KEYDOWN, VK_SPACE, 0);
            return;
        }
        second = running.OtherMonitors().Window(0);
        framesAtClose = running.FramesDrawn();
        PostMessageA(second, WM_CLOSE, 0, 0);
        test::RunLater(100ms, [&look] { look(50); });
    };
    test::RunLater(300ms, [&saver, close] { WhenRunning(saver, close, 100, false); });
    saver.Run();
    ASSERT_NE(second, nullptr) << "the second monitor was never covered";
    EXPECT_TRUE(leftOut) << "the closed monitor's window stayed in the run";
    EXPECT_TRUE(wentOn) << "the run did not go on on the primary";
}

// While the system says the display is off, nothing is composed; once it is on again the frames
// go on.
TEST_F(TFishSaverTest, NoFrameIsComposedWhileTheDisplayIsOff)
{
    RecordingModes modes(kUsualModes);
    WinSaverSystem system(modes);
    TFishSaver saver(system, nullptr, recordSound);
    std::int64_t framesAtOff = -1;
    std::int64_t framesDark = -1;
    bool wentOn = false;
    // On again, then a key once the frames have gone on (or after a few seconds).
    std::function<void(int)> lookOn = [&](int triesLeft) {
        wentOn = saver.FramesDrawn() > framesDark + 2;
        if (!wentOn && triesLeft > 0) {
            test::RunLater(100ms, [&lookOn, triesLeft] { lookOn(triesLeft - 1); });
            return;
        }
        PostMessageA(saver.Handle(), WM_KEYDOWN, VK_SPACE, 0);
    };
    auto off = [&](TFishSaver& running) {
        test::SendPowerSetting(running.Handle(), 0); // off
        framesAtOff = running.FramesDrawn();
        // Several dark rests later: not one frame more.
        test::RunLater(800ms, [&] {
            framesDark = saver.FramesDrawn();
            test::SendPowerSetting(saver.Handle(), 1); // on
            test::RunLater(100ms, [&lookOn] { lookOn(50); });
        });
    };
    test::RunLater(300ms, [&saver, off] { WhenRunning(saver, off, 100, false); });
    saver.Run();
    ASSERT_GE(framesAtOff, 0) << "the saver never ran";
    EXPECT_EQ(framesDark, framesAtOff) << "frames were composed while the display was off";
    EXPECT_TRUE(wentOn) << "the frames did not go on once the display was on again";
}

// The bubbles play once when the loop starts, whatever the sound setting says; the request for
// "NIX" when the window shows names no wave; the sound stops when the window closes.
TEST_F(TFishSaverTest, TheSoundRequestsOfARun)
{
    WriteSettings("Enable Sound=0\n");
    RecordingModes modes(kUsualModes);
    WinSaverSystem system(modes);
    TFishSaver saver(system, nullptr, recordSound);
    RunSaver(saver, 200ms, nullptr);
    EXPECT_EQ(sounds, (std::vector<std::string>{"NIX", "BUBBLES", "(stop)"}));
}

}
}
