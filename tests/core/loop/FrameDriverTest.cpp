// SPDX-License-Identifier: MIT
#include "core/loop/FrameDriver.h"

#include "support/SimulatedPanel.h"
#include "support/SyntheticAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fish {
namespace {

using Clock = std::chrono::steady_clock;

using test::SimulatedClock;

// Writes down every call the driver and the scene make, in order, and answers as it is told. Its
// rests take as long as asked, on its clock.
struct Journal final : SceneOutput, FramePresenter, FrameRest {
    SimulatedClock clock;
    std::vector<std::string> calls;
    int presentedAnswersLeft = 1000; // AwaitPresented says false once these are used up
    int restsLeft = 1000;            // RestAndLook says false once these are used up
    int throwAtFrame = 0;            // ShowScene throws at this frame (1-based); 0: never
    // Whether each step's frame can be seen, one letter a step: 'd' dark, '.' lit; lit beyond.
    std::string sight;
    std::size_t sightAsked = 0;
    std::vector<Rect> changed; // the last frame's changed areas
    int frames = 0;
    std::vector<std::chrono::milliseconds> pauses;
    std::function<void()> duringRest;

    void PlaySound(std::string_view name) override
    {
        calls.push_back("sound " + std::string(name));
    }
    void ShowScene(const Bitmap&, std::span<const Rect> areas) override
    {
        if (++frames == throwAtFrame)
            throw std::runtime_error("no memory for the picture");
        calls.push_back("scene");
        changed.assign(areas.begin(), areas.end());
    }
    void ShowTicker(std::int32_t) override { calls.push_back("ticker"); }

    bool FrameWanted() override
    {
        const std::size_t step = sightAsked++;
        return step >= sight.size() || sight[step] != 'd';
    }
    bool AwaitPresented() override
    {
        calls.push_back("await");
        return presentedAnswersLeft-- > 0;
    }
    void Present() override { calls.push_back("present"); }

    bool RestAndLook(std::chrono::milliseconds pause) override
    {
        calls.push_back("rest");
        pauses.push_back(pause);
        clock.now += pause;
        if (duringRest)
            duringRest();
        return restsLeft-- > 0;
    }
};

class FrameDriverTest : public ::testing::Test {
protected:
    AssetCatalog assets = test::SyntheticAssets();
    FishScene scene{assets};
    Journal journal;
    FrameDriver driver{scene, journal, journal};

    void Start(const std::string& message = "")
    {
        driver.SetClock(journal.clock);
        Parametertype p;
        p.Speed = 2;
        p.Message = message;
        scene.PrepareScene(p, 800, 600, std::nullopt, 40);
        scene.SetOutput(&journal);
        scene.StartScene();
    }
};

TEST_F(FrameDriverTest, AStepWaitsForTheScreenDrawsPresentsThenRests)
{
    Start("Hello");
    journal.restsLeft = 2;
    driver.Run();
    const std::vector<std::string> expected{
        "await", "scene", "ticker", "present", "rest", // 1
        "await", "scene", "ticker", "present", "rest", // 2
        "await", "scene", "ticker", "present", "rest", // 3: the platform says the run is over
    };
    EXPECT_EQ(journal.calls, expected);
    EXPECT_EQ(driver.FramesDrawn(), 3);
    EXPECT_TRUE(driver.Ended());
    EXPECT_FALSE(driver.Step()) << "an ended run stays ended";
    EXPECT_EQ(journal.calls.size(), expected.size());
}

TEST_F(FrameDriverTest, WhatEndsTheRunAndWhereItStops)
{
    struct Case {
        const char* what;
        std::function<void(Journal&, FrameDriver&)> arrange;
        std::int64_t frames;
        std::vector<std::string> tail; // the last calls before the run ended
    };
    const Case cases[] = {
        {"frames can no longer reach the screen: no frame is drawn",
         [](Journal& j, FrameDriver&) { j.presentedAnswersLeft = 1; },
         1,
         {"present", "rest", "await"}},
        {"the platform saw input",
         [](Journal& j, FrameDriver&) { j.restsLeft = 0; },
         1,
         {"scene", "present", "rest"}},
        {"an end asked for during the rest ends after that step",
         [](Journal& j, FrameDriver& d) {
             j.duringRest = [&j, &d] {
                 if (j.pauses.size() == 2)
                     d.RequestEnd();
             };
         },
         2,
         {"scene", "present", "rest"}},
        {"an end asked for before the run draws nothing",
         [](Journal&, FrameDriver& d) { d.RequestEnd(); },
         0,
         {}},
        {"a frame that fails ends the run at once",
         [](Journal& j, FrameDriver&) { j.throwAtFrame = 2; },
         1,
         {"present", "rest", "await"}},
        {"input during a dark rest ends the run with nothing drawn",
         [](Journal& j, FrameDriver&) {
             j.sight = "ddddd";
             j.restsLeft = 2;
         },
         0,
         {"rest", "rest", "rest"}},
        {"an end asked for during a dark rest ends after it",
         [](Journal& j, FrameDriver& d) {
             j.sight = "ddddd";
             j.duringRest = [&d] { d.RequestEnd(); };
         },
         0,
         {"rest"}},
        {"a window gone while dark ends the run at the first frame wanted",
         [](Journal& j, FrameDriver&) {
             j.sight = "dd";
             j.presentedAnswersLeft = 0;
         },
         0,
         {"rest", "rest", "await"}},
    };
    for (const Case& c : cases) {
        FishScene fresh{assets};
        Journal journalOfCase;
        FrameDriver d{fresh, journalOfCase, journalOfCase};
        Parametertype p;
        fresh.PrepareScene(p, 320, 200);
        fresh.SetOutput(&journalOfCase);
        fresh.StartScene();
        c.arrange(journalOfCase, d);
        d.Run();
        EXPECT_TRUE(d.Ended()) << c.what;
        EXPECT_EQ(d.FramesDrawn(), c.frames) << c.what;
        ASSERT_GE(journalOfCase.calls.size(), c.tail.size()) << c.what;
        const std::vector<std::string> tail(
            journalOfCase.calls.end() - std::ptrdiff_t(c.tail.size()), journalOfCase.calls.end());
        EXPECT_EQ(tail, c.tail) << c.what;
    }
}

// Without a screen that paces the frames, each rest lasts until the model's next step is due
// (rounded up to a whole millisecond), so every frame shows one step more: the design's loop,
// at its pace.
TEST_F(FrameDriverTest, WithoutARefreshToFollowTheRestLastsUntilTheNextStep)
{
    Start("Hello");
    journal.restsLeft = 199;
    driver.Run();
    ASSERT_EQ(journal.pauses.size(), 200u);
    for (std::chrono::milliseconds pause : journal.pauses) {
        EXPECT_GE(pause, std::chrono::milliseconds(10));
        EXPECT_LE(pause, std::chrono::milliseconds(11));
    }
    // 200 frames, each one step on, the first at the start: 199 steps' time, about 2.1 s.
    EXPECT_EQ(scene.TickerX(), 800 - 200);
    EXPECT_EQ(journal.clock.now - Clock::time_point(std::chrono::hours(7)),
              std::chrono::milliseconds(2128));
}

// While nothing can be seen the driver composes nothing and the model stands still; each step is
// only the dark rest. The first frame wanted again is drawn at once, and whole.
TEST_F(FrameDriverTest, WhileNoFrameIsWantedNothingIsComposedAndTheModelStandsStill)
{
    Start("Hello");
    journal.sight = "..ddd..";
    driver.Step();
    driver.Step();
    const Spritetype fish = scene.Fish1();
    const std::int32_t tickerX = scene.TickerX();
    journal.calls.clear();
    journal.pauses.clear();

    for (int step = 0; step < 3; ++step)
        EXPECT_TRUE(driver.Step());
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"rest", "rest", "rest"}))
        << "nothing composed, presented or waited for while dark";
    EXPECT_EQ(journal.pauses, (std::vector<std::chrono::milliseconds>(3, kDarkRest)));
    EXPECT_EQ(driver.FramesDrawn(), 2);
    EXPECT_EQ(scene.Fish1(), fish);
    EXPECT_EQ(scene.TickerX(), tickerX) << "the message stood still too";

    journal.calls.clear();
    journal.pauses.clear();
    EXPECT_TRUE(driver.Step());
    EXPECT_EQ(journal.calls,
              (std::vector<std::string>{"await", "scene", "ticker", "present", "rest"}))
        << "the step after the last dark rest draws";
    ASSERT_EQ(journal.pauses.size(), 1u);
    EXPECT_EQ(journal.pauses[0], std::chrono::milliseconds(11)) << "until the next step is due";
    EXPECT_EQ(journal.changed, (std::vector<Rect>{scene.SceneBmp().Bounds()}))
        << "the first frame after a dark spell is drawn whole";

    EXPECT_TRUE(driver.Step());
    ASSERT_FALSE(journal.changed.empty());
    EXPECT_NE(journal.changed, (std::vector<Rect>{scene.SceneBmp().Bounds()}))
        << "and the next one only where it changed";
    EXPECT_EQ(driver.FramesDrawn(), 4);

    // The run goes on from where it stood: the same four steps as a run that never went dark,
    // the same scene at their end (the dark spell's time counted as none).
    FishScene lit{assets};
    Journal litJournal;
    Parametertype p;
    p.Speed = 2;
    p.Message = "Hello";
    lit.PrepareScene(p, 800, 600, std::nullopt, 40);
    lit.SetOutput(&litJournal);
    lit.StartScene();
    FrameDriver litDriver{lit, litJournal, litJournal};
    litDriver.SetClock(litJournal.clock);
    for (int step = 0; step < 4; ++step)
        litDriver.Step();
    lit.Compose(1.0);
    scene.Compose(1.0);
    EXPECT_EQ(lit.SceneBmp(), scene.SceneBmp());
    EXPECT_EQ(lit.Fish1(), scene.Fish1());
    EXPECT_EQ(lit.TickerX(), scene.TickerX());
    EXPECT_EQ(lit.Random().RandomState(), scene.Random().RandomState());
}

TEST_F(FrameDriverTest, StepByStepIsTheSameRunAsRun)
{
    // A platform with a message pump of its own calls Step; the scene sees the same frames.
    Start();
    FishScene other{assets};
    Journal otherJournal;
    FrameDriver stepped{other, otherJournal, otherJournal};
    stepped.SetClock(otherJournal.clock);
    Parametertype p;
    p.Speed = 2;
    other.PrepareScene(p, 800, 600, std::nullopt, 40);
    other.SetOutput(&otherJournal);
    other.StartScene();

    journal.restsLeft = 29;
    driver.Run();
    int steps = 0;
    while (steps < 30 && stepped.Step())
        ++steps;
    EXPECT_EQ(driver.FramesDrawn(), 30);
    EXPECT_EQ(stepped.FramesDrawn(), 30);
    EXPECT_EQ(other.SceneBmp(), scene.SceneBmp());
    EXPECT_EQ(other.Fish1(), scene.Fish1());
}

// The simulated panel (support/SimulatedPanel.h), its rests written down.
struct Panel final : test::SimulatedPanel {
    using SimulatedPanel::SimulatedPanel;
    std::vector<std::chrono::milliseconds> pauses;
    bool RestAndLook(std::chrono::milliseconds pause) override
    {
        pauses.push_back(pause);
        return SimulatedPanel::RestAndLook(pause);
    }
};

// On panels of every common rate, one frame goes out at each refresh, and what it shows has moved
// on by as much as the time since the last refresh says: the message and a fish advance by the
// same number of window pixels at each refresh, give or take one, at the design's speed (94
// steps a second), however late the program wakes after each refresh.
TEST(FrameDriverAtARefreshTest, MotionIsEvenAtEveryRefreshRateAndAtTheDesignsSpeed)
{
    const AssetCatalog assets = test::SyntheticAssets();
    const SceneGeometry geometry = FitScene(1920, 1080); // 1.8 window pixels a design pixel
    for (const double hz : {60.0, 75.0, 120.0, 144.0}) {
        const std::string what = std::to_string(int(hz)) + " Hz";
        FishScene scene{assets};
        Parametertype p;
        p.Speed = 2;
        p.Message = "Hello";
        scene.PrepareScene(p, geometry, std::nullopt, 40);
        scene.StartScene();
        Panel panel(hz);
        FrameDriver driver(scene, panel, panel);
        driver.SetClock(panel.clock);

        struct Track {
            std::int32_t last = 0, least = 1 << 30, most = -(1 << 30);
            std::int64_t moved = 0;
            int refreshes = 0;
            void Take(std::int32_t x, bool first)
            {
                if (!first) {
                    const std::int32_t advance = x - last;
                    least = std::min(least, advance);
                    most = std::max(most, advance);
                    moved += advance;
                    ++refreshes;
                }
                last = x;
            }
        } fish, message;
        // Three seconds: neither Fish1 nor the message reaches an edge meanwhile. The first
        // frame goes out before the screen has said when it refreshes: the measures start at
        // the third, a refresh after the second.
        const int frames = int(3 * hz);
        std::int64_t refreshBefore = 0;
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_TRUE(driver.Step());
            if (frame >= 2) {
                ASSERT_EQ(panel.refresh, refreshBefore + 1) << what << ": one frame a refresh";
            }
            refreshBefore = panel.refresh;
            if (frame < 1)
                continue;
            fish.Take(scene.ShownAt(SpriteId::Fish1).X, frame == 1);
            message.Take(scene.TickerShownAt(), frame == 1);
        }
        const double seconds = fish.refreshes / hz;
        EXPECT_EQ(fish.refreshes, frames - 2) << what;
        EXPECT_LE(fish.most - fish.least, 1) << what;
        EXPECT_LE(message.most - message.least, 1) << what;
        EXPECT_NEAR(double(fish.moved) / seconds, 94 * 2 * 1.8, 94 * 2 * 1.8 * 0.05) << what;
        EXPECT_NEAR(double(-message.moved) / seconds, 94 * 1.8, 94 * 1.8 * 0.05) << what;
        EXPECT_LT(message.most, 0) << what << ": the message moves left";
        // Past the first frame the frames wait for the refresh, not in a rest.
        for (std::size_t i = 1; i < panel.pauses.size(); ++i)
            ASSERT_EQ(panel.pauses[i], std::chrono::milliseconds(0)) << what;
    }
}

// The scene a step draws may change between steps (the output it shows on went), or be none for
// a while (no output shows one yet): a step is then only the rest.
TEST_F(FrameDriverTest, TheSceneSteppedMayChangeOrBeNone)
{
    Start();
    FishScene other{assets};
    Parametertype p;
    other.PrepareScene(p, 320, 200);
    Journal otherJournal;
    other.SetOutput(&otherJournal);
    other.StartScene();

    FrameDriver lead{journal, journal};
    EXPECT_TRUE(lead.Step());
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"rest"})) << "no scene: only the rest";
    lead.SetScene(&scene);
    lead.Step();
    lead.SetScene(&other);
    lead.Step();
    EXPECT_EQ(lead.FramesDrawn(), 2);
    EXPECT_EQ(std::count(journal.calls.begin(), journal.calls.end(), "scene"), 1);
    EXPECT_EQ(otherJournal.frames, 1) << "the second step drew the new lead's scene";
    EXPECT_FALSE(lead.Failed());

    journal.throwAtFrame = 2;
    lead.SetScene(&scene);
    EXPECT_FALSE(lead.Step());
    EXPECT_TRUE(lead.Failed()) << "a frame that threw ends the run as a failure";
}

}
}
