/*
 * Runs the saver in a real Qt event loop against a fake screen that logs what it is asked, then
 * checks the order of switching, running and restoring. RunUntil sets a timer that ends the run
 * and then enters Run, which gives control back once the loop is over. The settings folder is a
 * temporary one, so a test that needs a message writes its file before it builds the saver.
 */
#include "shell/saver/TFishSaver.h"

#include "core/settings/Settings.h"
#include "shell/process/StopSignals.h"
#include "shell/saver/SaverScreen.h"
#include "shell/sound/SoundPlayer.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <QTimer>

#include <csignal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish {
namespace {

// A screen that records what the saver asks of it. After a switch it reports the switched size.
class FakeScreen final : public SaverScreen {
public:
    // The size queries are not logged, so the saver may ask for the size as often as it likes
    // without upsetting the expected list.
    std::vector<std::string> calls;
    std::int32_t width = 1024, height = 768;
    bool refuse = false;

    std::optional<std::uint32_t> HighestRefreshRate(std::int32_t w, std::int32_t h) override
    {
        calls.push_back("rate " + std::to_string(w) + "x" + std::to_string(h));
        // The same 85 must come back in "switch 800x600@85", which shows that the saver passes on
        // the rate it was given.
        return 85u;
    }
    bool SwitchTo(std::int32_t w, std::int32_t h, std::int32_t f) override
    {
        calls.push_back("switch " + std::to_string(w) + "x" + std::to_string(h) + "@" + std::to_string(f));
        // A refused attempt is still logged, but the size stays at 1024x768.
        if (refuse)
            return false;
        width = w;
        height = h;
        return true;
    }
    void Restore() override { calls.push_back("restore"); }
    std::int32_t ScreenWidth() override { return width; }
    std::int32_t ScreenHeight() override { return height; }
    void SetSaverRunning(bool running) override { calls.push_back(running ? "running" : "not running"); }
};

class TFishSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The final 1 replaces a driver set from outside, which EnsureApplication would keep.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::EnsureApplication();
    }
    test::TempDir dir;
    // Declared after dir, so the variable is put back before the folder is removed.
    test::ScopedConfigHome home{dir.Path()};
    FakeScreen display;
    SoundPlayer sound;

    // Runs the saver until `end` is called from the event loop after a few frames.
    std::int64_t RunUntil(TFishSaver& saver, const std::function<void()>& end)
    {
        // The timer must be set first because Run blocks. With the saver as its context, the call
        // is dropped if the saver is destroyed.
        QTimer::singleShot(150, &saver, end);
        saver.Run();
        return saver.FramesDrawn();
    }
};

TEST_F(TFishSaverTest, SwitchesThenBuildsTheSceneForTheSwitchedScreenAndRestoresAfterTheLoop)
{
    test::WriteText(IniFileName(), "[Settings]\nMessage=Hello\n");
    TFishSaver saver(display, sound);
    const std::int64_t frames = RunUntil(saver, [&] { saver.RequestEnd(); });
    EXPECT_GT(frames, 0);
    EXPECT_EQ(saver.Scene().ScreenWidth(), 800);
    EXPECT_EQ(saver.Scene().SceneHeight(), 575) << "the message strip takes 25 rows";
    const std::vector<std::string> expected{"rate 800x600", "switch 800x600@85", "running", "restore", "not running"};
    EXPECT_EQ(display.calls, expected);
    EXPECT_FALSE(saver.isVisible());
}

TEST_F(TFishSaverTest, ARefusedSwitchRunsAtTheScreenAsItIs)
{
    display.refuse = true;
    TFishSaver saver(display, sound);
    RunUntil(saver, [&] { saver.RequestEnd(); });
    EXPECT_EQ(saver.Scene().ScreenWidth(), 1024);
    EXPECT_EQ(saver.Scene().SceneHeight(), 768);
}

TEST_F(TFishSaverTest, ACloseFromOutsideEndsTheLoopRestoresOnceAndDrawsNoMore)
{
    TFishSaver saver(display, sound);
    // No frame count is -1, so the comparison fails if the callback did not run.
    std::int64_t framesAtClose = -1;
    RunUntil(saver, [&] {
        framesAtClose = saver.FramesDrawn();
        saver.close();
    });
    EXPECT_EQ(saver.FramesDrawn(), framesAtClose) << "no frame may be drawn after the close";
    EXPECT_EQ(std::count(display.calls.begin(), display.calls.end(), "restore"), 1);
    EXPECT_EQ(std::count(display.calls.begin(), display.calls.end(), "not running"), 1);
    EXPECT_TRUE(saver.Scene().SceneBmp().Empty()) << "the buffers are freed at close";
}

TEST_F(TFishSaverTest, AStopSignalEndsTheRunInOrder)
{
    // Must exist before the signal is raised, since SIGTERM by default ends the whole test
    // program; declared first, it also outlives the saver that points to it.
    StopSignals stop;
    TFishSaver saver(display, sound, &stop);
    RunUntil(saver, [] { std::raise(SIGTERM); });
    EXPECT_GT(saver.FramesDrawn(), 0);
    const std::vector<std::string> expected{"rate 800x600", "switch 800x600@85", "running", "restore", "not running"};
    EXPECT_EQ(display.calls, expected);
}

}
}
