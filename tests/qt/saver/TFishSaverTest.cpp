// SPDX-License-Identifier: MIT
#include "qt/saver/TFishSaver.h"

#include "core/settings/Settings.h"
#include "qt/app/StopSignals.h"
#include "qt/drawing/SceneImage.h"
#include "qt/saver/X11SaverSurfaces.h"
#include "qt/sound/SoundPlayer.h"
#include "support/QtApp.h"
#include "support/TempDir.h"

#include <QKeyEvent>
#include <QTimer>

// Xlib's headers after Qt's, whose names its macros would clash with.
#include "support/PrivateXServer.h"
// QEvent::KeyPress below, not Xlib's event number.
#undef KeyPress

#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish {
namespace {

// A screen that records what the saver asks of it: its list of modes read ("rate"), a switch, the
// switch back ("restore"), the running flag. After a switch it reports the switched size.
class FakeScreen final : public SaverSystem, public ModeBackend {
public:
    std::vector<std::string> calls;
    std::int32_t width = 1024, height = 768;
    bool refuse = false;
    std::vector<ScreenArea> monitors; // none told apart: the whole screen
    bool sharedOutput = false;        // the primary output shows more than one monitor
    bool lit = true;                  // the monitors' power management has them on
    int litAsked = 0;

    std::string SettingsFile() override { return IniFileName(); }
    Result<Bitmap> LoadPicture(const std::string& path) override { return LoadCustomPicture(path); }
    ModeBackend* Modes() override { return this; }
    DisplayGuard* Guard() override { return nullptr; }
    std::optional<ModeDescription> DescribeMode(std::uint32_t number) override
    {
        // The list read to its end: the rates offered were asked for (a switch reads mode 0 only).
        if (number > 0) {
            calls.push_back("rate 800x600");
            return std::nullopt;
        }
        return ModeDescription{800, 600, 32, 85};
    }
    Displaymodetype CurrentMode() override { return {width, height, 60}; }
    bool ChangeMode(const ModeRequest& request) override
    {
        const std::int32_t w = std::int32_t(request.Mode.Width);
        const std::int32_t h = std::int32_t(request.Mode.Height);
        if (switched_) {
            calls.push_back("restore");
            width = w;
            height = h;
            return true;
        }
        switched_ = true;
        calls.push_back("switch " + std::to_string(w) + "x" + std::to_string(h) + "@" +
                        std::to_string(request.Mode.Frequency));
        if (refuse)
            return false;
        width = w;
        height = h;
        return true;
    }
    std::int32_t ScreenWidth() override { return width; }
    std::int32_t ScreenHeight() override { return height; }
    std::vector<ScreenArea> Monitors() override { return monitors; }
    bool SwitchWouldHideMonitors() override { return sharedOutput; }
    void SetSaverRunning(bool running) override
    {
        calls.push_back(running ? "running" : "not running");
    }
    bool ScreensLit() override
    {
        ++litAsked;
        return lit;
    }

private:
    bool switched_ = false;
};

// Surfaces of a window system that offers no way to the pixels: every frame goes through Qt, and
// no other monitor can be covered. Records what it was asked.
class NoSurfaces final : public SaverSurfaces {
public:
    std::vector<std::string> asked;

    std::unique_ptr<FirstPicture> ShowFirstPicture(const ScreenArea&, const FishScene&) override
    {
        return nullptr;
    }
    std::unique_ptr<WindowPresenter> ForWindow(std::uintptr_t window, std::int32_t width,
                                               std::int32_t height) override
    {
        EXPECT_NE(window, 0u);
        asked.push_back("window " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<MonitorSurface> CoverMonitor(const ScreenArea& area, FishScene& scene,
                                                 const TickerPainter&) override
    {
        asked.push_back("monitor " + std::to_string(area.Width) + "x" +
                        std::to_string(area.Height) + "+" + std::to_string(area.X) + " scene " +
                        std::to_string(scene.Geometry().WindowWidth) + "x" +
                        std::to_string(scene.Geometry().WindowHeight));
        return nullptr;
    }
};

// The saver's window as the test has it seen or not, and what frames went straight into it.
struct SeenWindow {
    bool seen = true;
    int looks = 0;                       // its news were looked at
    std::vector<std::vector<Rect>> puts; // each frame's areas
    bool made = false;                   // a presenter was made for it
};

// A way straight into that window.
class SeenPresenter final : public WindowPresenter {
public:
    explicit SeenPresenter(SeenWindow& window)
        : window_(window)
    {}

    std::uint32_t* SceneMemory(std::int32_t, std::int32_t) override { return nullptr; }
    void PutScene(const Bitmap&, std::span<const Rect> changed) override
    {
        window_.puts.emplace_back(changed.begin(), changed.end());
    }
    void PutRows(const std::uint32_t*, std::int32_t, std::int32_t, std::int32_t,
                 std::int32_t) override
    {}
    bool AwaitPresented() override { return true; }
    void Present() override {}
    bool FrameWanted() override { return window_.seen; }
    void LookAtNews() override { ++window_.looks; }

private:
    SeenWindow& window_;
};

// Surfaces whose only part is that presenter.
class SeenSurfaces final : public SaverSurfaces {
public:
    SeenWindow window;

    std::unique_ptr<FirstPicture> ShowFirstPicture(const ScreenArea&, const FishScene&) override
    {
        return nullptr;
    }
    std::unique_ptr<WindowPresenter> ForWindow(std::uintptr_t, std::int32_t, std::int32_t) override
    {
        window.made = true;
        return std::make_unique<SeenPresenter>(window);
    }
    std::unique_ptr<MonitorSurface> CoverMonitor(const ScreenArea&, FishScene&,
                                                 const TickerPainter&) override
    {
        return nullptr;
    }
};

class TFishSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::EnsureApplication();
    }
    test::TempDir dir;
    test::ScopedConfigHome home{dir.Path()};
    FakeScreen display;
    X11SaverSurfaces surfaces;
    SoundPlayer sound;

    // Runs the saver until `end` is called from the event loop after a few frames.
    std::int64_t RunUntil(TFishSaver& saver, const std::function<void()>& end)
    {
        QTimer::singleShot(150, &saver, end);
        saver.Run();
        return saver.FramesDrawn();
    }
};

TEST_F(TFishSaverTest, SwitchesThenBuildsTheSceneForTheSwitchedScreenAndRestoresAfterTheLoop)
{
    test::WriteText(IniFileName(), "[Settings]\nMessage=Hello\n");
    TFishSaver saver(display, surfaces, sound);
    const std::int64_t frames = RunUntil(saver, [&] { saver.RequestEnd(); });
    EXPECT_GT(frames, 0);
    EXPECT_EQ(saver.Scene().ScreenWidth(), 800);
    EXPECT_EQ(saver.Scene().SceneHeight(), 575) << "the message strip takes 25 rows";
    const std::vector<std::string> expected{"rate 800x600", "switch 800x600@85", "running",
                                            "restore", "not running"};
    EXPECT_EQ(display.calls, expected);
    EXPECT_FALSE(saver.isVisible());
}

TEST_F(TFishSaverTest, ARefusedSwitchRunsTheSceneFittedToTheScreenAsItIs)
{
    // 1024 x 768: the design scene's 800 x 600 at 1.28, both ways, filling the screen.
    display.refuse = true;
    TFishSaver saver(display, surfaces, sound);
    RunUntil(saver, [&] { saver.RequestEnd(); });
    EXPECT_EQ(saver.Scene().ScreenWidth(), 800);
    EXPECT_EQ(saver.Scene().SceneHeight(), 600);
    EXPECT_EQ(saver.Scene().Geometry(), FitScene(1024, 768));
}

TEST_F(TFishSaverTest, WithSwitchingOffTheModeIsNeverAskedForNorChanged)
{
    // A 16:9 screen with a message: the scene 1067 x 600 design pixels at 1.8.
    display.width = 1920;
    display.height = 1080;
    test::WriteText(IniFileName(), "[Settings]\nSwitch display mode=0\nMessage=Hello\n");
    TFishSaver saver(display, surfaces, sound);
    const std::int64_t frames = RunUntil(saver, [&] { saver.RequestEnd(); });
    EXPECT_GT(frames, 0);
    const std::vector<std::string> expected{"running", "not running"};
    EXPECT_EQ(display.calls, expected) << "no rate asked, no switch, nothing switched back";
    EXPECT_EQ(saver.Scene().ScreenWidth(), 1067);
    EXPECT_EQ(saver.Scene().SceneHeight(), 575);
    EXPECT_EQ(saver.Scene().Geometry(), FitScene(1920, 1080));
}

TEST_F(TFishSaverTest, APrimaryOutputSplitIntoMonitorsIsNotSwitched)
{
    // One 2048x768 output shown as two monitors: switching it would leave the second dark.
    display.width = 2048;
    display.sharedOutput = true;
    display.monitors = {{0, 0, 1024, 768}};
    TFishSaver saver(display, surfaces, sound);
    RunUntil(saver, [&] { saver.RequestEnd(); });
    const std::vector<std::string> expected{"running", "not running"};
    EXPECT_EQ(display.calls, expected);
    EXPECT_EQ(saver.Scene().Geometry(), FitScene(1024, 768));
}

TEST_F(TFishSaverTest, ACloseFromOutsideEndsTheLoopRestoresOnceAndDrawsNoMore)
{
    TFishSaver saver(display, surfaces, sound);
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

TEST_F(TFishSaverTest, WithoutSurfacesFramesGoThroughQtAndUncoveredMonitorsAreLeftOut)
{
    display.monitors = {{0, 0, 800, 600}, {800, 0, 640, 360}};
    NoSurfaces none;
    TFishSaver saver(display, none, sound);
    QImage painted;
    QImage composed;
    const std::int64_t frames = RunUntil(saver, [&] {
        EXPECT_EQ(saver.OtherMonitors().Count(), 0u);
        // What Qt paints is the frame as composed, sprites and all.
        painted = saver.grab().toImage().convertToFormat(QImage::Format_RGB32);
        composed = WrapBitmap(saver.Scene().SceneBmp()).copy();
        saver.RequestEnd();
    });
    EXPECT_GT(frames, 0) << "the frames went through Qt";
    ASSERT_FALSE(composed.isNull());
    EXPECT_EQ(painted.copy(composed.rect()), composed);
    const std::vector<std::string> asked{"window 800x600", "monitor 640x360+800 scene 640x360"};
    EXPECT_EQ(none.asked, asked);
    EXPECT_EQ(std::count(display.calls.begin(), display.calls.end(), "restore"), 1);
}

TEST_F(TFishSaverTest, WhileTheMonitorsAreOffNothingIsComposedAndAKeyStillEndsTheRun)
{
    display.lit = false;
    TFishSaver saver(display, surfaces, sound);
    QTimer::singleShot(150, &saver, [&saver] {
        QCoreApplication::postEvent(&saver,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    });
    EXPECT_EQ(saver.Run(), 0);
    EXPECT_GT(display.litAsked, 0);
    EXPECT_EQ(saver.FramesDrawn(), 0) << "nothing composed in the dark";
    EXPECT_EQ(std::count(display.calls.begin(), display.calls.end(), "restore"), 1);
    EXPECT_EQ(display.calls.back(), "not running");
}

TEST_F(TFishSaverTest, FramesGoOnOnceTheMonitorsAreOnAgain)
{
    display.lit = false;
    TFishSaver saver(display, surfaces, sound);
    QTimer::singleShot(100, &saver, [this] { display.lit = true; });
    // The run ends once frames have been drawn again (or, failing that, after 20 s).
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &saver, [&saver] {
        if (saver.FramesDrawn() >= 3)
            saver.RequestEnd();
    });
    watch.start(10);
    QTimer::singleShot(20000, &saver, [&saver] { saver.RequestEnd(); });
    saver.Run();
    EXPECT_GE(saver.FramesDrawn(), 3);
}

TEST_F(TFishSaverTest, WhileItsWindowCannotBeSeenNothingIsComposedAndAKeyStillEndsTheRun)
{
    // Covered whole from the start (a locker's window over it, say).
    SeenSurfaces seenSurfaces;
    seenSurfaces.window.seen = false;
    TFishSaver saver(display, seenSurfaces, sound);
    QTimer::singleShot(150, &saver, [&saver] {
        QCoreApplication::postEvent(&saver,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    });
    EXPECT_EQ(saver.Run(), 0);
    ASSERT_TRUE(seenSurfaces.window.made);
    EXPECT_EQ(saver.FramesDrawn(), 0) << "nothing composed while it cannot be seen";
    EXPECT_TRUE(seenSurfaces.window.puts.empty());
    EXPECT_GT(seenSurfaces.window.looks, 0) << "its news were looked at";
    EXPECT_EQ(std::count(display.calls.begin(), display.calls.end(), "restore"), 1);
}

TEST_F(TFishSaverTest, WhenItsWindowShowsAgainTheWholeSceneGoesOutAtOnce)
{
    SeenSurfaces seenSurfaces;
    SeenWindow& window = seenSurfaces.window;
    TFishSaver saver(display, seenSurfaces, sound);
    // Covered after a few frames; shown again once its news have been looked at a few times in
    // the dark; the run ends a few frames later (or, failing that, after 20 s).
    std::int64_t framesWhenCovered = -1;
    int looksWhenCovered = 0;
    std::int64_t framesWhenShown = -1;
    std::size_t putsWhenShown = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &saver, [&] {
        if (framesWhenCovered < 0) {
            if (saver.FramesDrawn() >= 3) {
                window.seen = false;
                framesWhenCovered = saver.FramesDrawn();
                looksWhenCovered = window.looks;
            }
        } else if (framesWhenShown < 0) {
            if (window.looks >= looksWhenCovered + 3) {
                framesWhenShown = saver.FramesDrawn();
                putsWhenShown = window.puts.size();
                window.seen = true;
            }
        } else if (saver.FramesDrawn() >= framesWhenShown + 3) {
            saver.RequestEnd();
        }
    });
    watch.start(10);
    QTimer::singleShot(20000, &saver, [&saver] { saver.RequestEnd(); });
    saver.Run();
    ASSERT_GE(framesWhenShown, 0) << "the run ended before it showed again";
    EXPECT_EQ(framesWhenShown, framesWhenCovered) << "frames were composed while it was covered";
    ASSERT_GT(window.puts.size(), putsWhenShown) << "no frame after it showed again";
    const std::vector<Rect>& first = window.puts[putsWhenShown];
    const Rect whole{0, 0, saver.Scene().Geometry().WindowWidth, saver.Scene().WindowSceneHeight()};
    EXPECT_NE(std::find(first.begin(), first.end(), whole), first.end())
        << "the first frame after the dark puts the whole scene";
}

TEST_F(TFishSaverTest, AStopSignalEndsTheRunInOrder)
{
    StopSignals stop;
    TFishSaver saver(display, surfaces, sound, &stop);
    RunUntil(saver, [] { std::raise(SIGTERM); });
    EXPECT_GT(saver.FramesDrawn(), 0);
    const std::vector<std::string> expected{"rate 800x600", "switch 800x600@85", "running",
                                            "restore", "not running"};
    EXPECT_EQ(display.calls, expected);
}

// The pixels of a part of the root window (what the monitors show there), 0xRRGGBB.
std::vector<unsigned long> RootPixels(test::HostClient& client, int x, int y, int width, int height)
{
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(client.X(), DefaultRootWindow(client.X()), x, y, unsigned(width),
                              unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

std::size_t Colours(std::vector<unsigned long> pixels)
{
    std::sort(pixels.begin(), pixels.end());
    return std::size_t(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
}

TEST_F(TFishSaverTest, EveryOtherMonitorShowsAFittedSceneOfItsOwnUntilTheRunEnds)
{
    // The primary monitor at 800x600 (switched), a 640x360 monitor beside it on a real X server.
    test::PrivateXServer server("1440x600x24");
    if (!server.Running())
        GTEST_SKIP() << "Xvfb could not be started";
    test::HostClient client;
    display.monitors = {{0, 0, 800, 600}, {800, 0, 640, 360}};
    const std::vector<unsigned long> before = RootPixels(client, 800, 0, 640, 360);

    TFishSaver saver(display, surfaces, sound);
    std::vector<unsigned long> during;
    RunUntil(saver, [&] {
        during = RootPixels(client, 800, 0, 640, 360);
        ASSERT_EQ(saver.OtherMonitors().Count(), 1u);
        const FishScene& other = saver.OtherMonitors().Scene(0);
        EXPECT_EQ(other.Geometry(), FitScene(640, 360));
        EXPECT_EQ(other.BgIndex(), saver.Scene().BgIndex()) << "the primary's backdrop";
        EXPECT_NE(other.Random().RandomState(), saver.Scene().Random().RandomState())
            << "a generator of its own";
        saver.RequestEnd();
    });
    EXPECT_EQ(saver.Scene().Geometry(), FitScene(800, 600));
    EXPECT_GT(Colours(during), 500u) << "the second monitor shows a scene";
    EXPECT_EQ(saver.OtherMonitors().Count(), 0u);
    EXPECT_EQ(RootPixels(client, 800, 0, 640, 360), before)
        << "and afterwards what it showed before";
}
}
}
