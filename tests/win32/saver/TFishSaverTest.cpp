// SPDX-License-Identifier: MIT
#include "win32/saver/TFishSaver.h"

#include "core/modes/ModeChoice.h"
#include "support/SettingsFiles.h"
#include "support/TempDir.h"
#include "support/Windows.h"
#include "win32/app/Application.h"
#include "win32/scene/TickerText.h"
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

    // Runs the saver; `during` runs once from inside its loop after `after`, then a key ends it.
    void RunSaver(TFishSaver& saver, std::chrono::milliseconds after,
                  std::function<void(TFishSaver&)> during)
    {
        test::RunLater(after, [&saver, during] {
            if (during)
                during(saver);
            PostMessageA(saver.Handle(), WM_KEYDOWN, VK_SPACE, 0);
        });
        saver.Run();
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
    TFishSaver saver(modes, nullptr, nullptr, recordSound);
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
        TickerText ticker;
        ticker.SetMessage("Hello, fish!");
        strip = Bitmap(running.Scene().ScreenWidth(), kTickerStripHeight);
        ticker.PaintInto(strip, running.Scene().TickerX());
    });
    EXPECT_GT(frames, 5);
    ASSERT_EQ(composed.Height(), GetSystemMetrics(SM_CYSCREEN) - kTickerStripHeight);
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
    TFishSaver saver(modes, nullptr, nullptr, recordSound);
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
    TFishSaver saver(modes, nullptr, nullptr, recordSound);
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
    TFishSaver saver(modes, nullptr, nullptr, recordSound);
    test::RunLater(300ms, [&] { PostMessageA(saver.Handle(), WM_CLOSE, 0, 0); });
    saver.Run();
    ASSERT_EQ(modes.requests.size(), 2u);
    EXPECT_EQ(modes.requests[1].Mode.Width, 1024u);
    EXPECT_EQ(saver.Handle(), nullptr);
    EXPECT_FALSE(ScreenSaverRunning());
}

// The bubbles play once when the loop starts, whatever the sound setting says; the request for
// "NIX" when the window shows names no wave; the sound stops when the window closes.
TEST_F(TFishSaverTest, TheSoundRequestsOfARun)
{
    WriteSettings("Enable Sound=0\n");
    RecordingModes modes(kUsualModes);
    TFishSaver saver(modes, nullptr, nullptr, recordSound);
    RunSaver(saver, 200ms, nullptr);
    EXPECT_EQ(sounds, (std::vector<std::string>{"NIX", "BUBBLES", "(stop)"}));
}

}
}
