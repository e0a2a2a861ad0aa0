// SPDX-License-Identifier: MIT
#include "core/saver/SaverRun.h"

#include "core/app/ExitCode.h"
#include "core/saver/StartPlan.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fish {
namespace {

// A platform that writes down, in one journal, everything the run asks of it: its modes and
// their guard, its monitors, its views, its box, its sounds; and that answers as it is told.
class FakePlatform final : public SaverSystem,
                           public SaverWindows,
                           public ModeBackend,
                           public DisplayGuard {
public:
    // One monitor's view: it counts its frames and may fail in the ways a window can.
    class View final : public MonitorView, public SceneOutput {
    public:
        // The name is how a test addresses a view in unshowable, gone, unseen and the frame
        // counts. It is made from the left edge, so an area at X 1024 becomes "monitor 1024"; two
        // monitors of one test must not share an X.
        View(FakePlatform& platform, const ScreenArea& area, bool primary)
            : platform_(platform)
            , name_(primary ? "primary" : "monitor " + std::to_string(area.X))
        {}
        // Closing goes into the same journal as the mode switches, which lets a test check their
        // order. The platform must outlive its views, as this still writes to it.
        ~View() override { platform_.Note(name_ + " closed"); }

        std::int32_t SetTicker(const SceneGeometry& geometry, const std::string&) override
        {
            // Show writes this size into the journal, so the run has to call SetTicker before Show
            // for an entry such as "monitor 1024 shown 640x360" to come out right.
            geometry_ = geometry;
            return 40;
        }
        bool Show(FishScene&) override
        {
            // A view that cannot be shown writes no "shown" entry; its "closed" entry is then the
            // one trace it leaves in the journal.
            if (platform_.unshowable == name_)
                return false;
            platform_.Note(name_ + " shown " + std::to_string(geometry_.WindowWidth) + "x" +
                           std::to_string(geometry_.WindowHeight));
            return true;
        }
        SceneOutput& Output() override { return *this; }
        bool FrameWanted() override { return !platform_.IsUnseen(name_); }
        // This and LookAtNews turn false together once the name is in `gone`, so the run learns of
        // a lost window from whichever it asks first.
        bool AwaitPresented() override { return !platform_.IsGone(name_); }
        void Present() override {}
        bool LookAtNews() override { return !platform_.IsGone(name_); }

        // Sounds belong to the run as a whole and go through StartSound. This entry exists so that
        // tests can show no view was asked.
        void PlaySound(std::string_view) override { platform_.Note("a view was asked to play"); }
        void ShowScene(const Bitmap& frame, std::span<const Rect> changed) override
        {
            // The frame is counted before it may throw, so failingFrame = 2 fails the second call
            // and framesOf then holds 2.
            ++frames;
            // The count is copied to the platform, because the run destroys its views before a
            // test reads the results.
            platform_.framesOf[name_] = frames;
            // Whole means a single rectangle equal to the picture's bounds; several rectangles
            // that together cover the picture do not count.
            if (changed.size() == 1 && changed[0] == frame.Bounds())
                ++platform_.wholeFramesOf[name_];
            if (platform_.failingFrame && name_ == "primary" && frames == platform_.failingFrame)
                throw std::runtime_error("no memory for the picture");
        }
        void ShowTicker(std::int32_t) override {}

        int frames = 0;

    private:
        FakePlatform& platform_;
        std::string name_;
        SceneGeometry geometry_;
    };

    // The file gets its section header and no keys, so a test that sets nothing runs on the
    // defaults. All members exist by the time this body runs, including the directory it writes
    // into.
    FakePlatform() { Settings(""); }

    std::vector<std::string> journal;
    // The system
    test::TempDir dir;
    // Two rates for 800x600 let the tests see that 85 is picked over 60.
    std::vector<ModeDescription> modes{{1024, 768, 32, 60}, {800, 600, 32, 60}, {800, 600, 32, 85}};
    // The mode in force before the run, and the one each switch back must ask for. A granted
    // switch overwrites it.
    Displaymodetype current{1024, 768, 60};
    // Refuses requests for a width of 800; refuseSwitchBack refuses those for any other width.
    bool refuseSwitch = false;
    bool refuseSwitchBack = false;
    bool sharedOutput = false;
    bool withModes = true;
    std::vector<ScreenArea> monitors; // none told apart: the whole screen
    // The windows
    bool noPrimaryView = false;
    std::string unshowable;          // the view that cannot be shown
    std::vector<std::string> gone;   // views gone since
    std::vector<std::string> unseen; // views nothing of which can be seen now
    // Whether the monitors are lit, asked before each frame; given the rests so far.
    std::function<bool(int)> lit = [](int) { return true; };
    // Counts the rests that hand over an input too, unlike restsToGo, which those rests leave
    // alone.
    int rests = 0;
    std::vector<std::chrono::milliseconds> pauses;
    int failingFrame = 0; // the primary's frame that throws (1-based); 0: none
    int restsToGo = 3;    // rests before `atEnd` happens
    std::function<SaverNews(FakePlatform&)> atEnd = [](FakePlatform&) { return SaverNews::Ended; };
    std::vector<SaverInput> inputs; // handed to the rule one per rest, before `atEnd`
    // The views the run made; they live only as long as the run keeps them. Their frame counts
    // stay after them, by name.
    std::vector<View*> views;
    std::map<std::string, int> framesOf;
    std::map<std::string, int> wholeFramesOf; // frames that changed all of the view
    // Belongs to the run and is set by WatchInput. Rest uses it without a check, so inputs may be
    // queued only for a run that watches input before its first rest.
    InputRule* rule = nullptr;
    // The run's time, for a run that takes it from here: rests take as long as asked, and no
    // real time passes.
    struct RestClock final : FrameClock {
        // Starts at the clock's zero and moves forward in Rest alone, by the pause asked for.
        Clock::time_point now{};
        Clock::time_point Now() override { return now; }
    } clock;

    void Note(const std::string& what) { journal.push_back(what); }
    bool IsGone(const std::string& name) const
    {
        return std::find(gone.begin(), gone.end(), name) != gone.end();
    }
    // Takes the lines below the section header, each ending in a newline. The tests call it before
    // they build the run.
    void Settings(const std::string& body)
    {
        test::WriteText(dir.File("settings.ini"), "[Settings]\n" + body);
    }
    bool IsUnseen(const std::string& name) const
    {
        return std::find(unseen.begin(), unseen.end(), name) != unseen.end();
    }
    std::size_t Count(const std::string& what) const
    {
        // Counts entries equal to the whole text, not ones that begin with it: "switch 1024x768"
        // would find nothing, as the entries end in the rate.
        return std::size_t(std::count(journal.begin(), journal.end(), what));
    }

    // SaverSystem
    std::string SettingsFile() override { return dir.File("settings.ini"); }
    // Each load fails, so no run here can show a custom picture.
    Result<Bitmap> LoadPicture(const std::string& path) override
    {
        return Fail("\"" + path + "\" is no picture");
    }
    ModeBackend* Modes() override { return withModes ? this : nullptr; }
    fish::DisplayGuard* Guard() override { return this; }
    bool SwitchWouldHideMonitors() override { return sharedOutput; }
    std::vector<ScreenArea> Monitors() override { return monitors; }
    // The size follows the mode in force: after a granted switch the screen is 800 wide, after a
    // refused one still 1024. The expected scene sizes of the start test rest on this.
    std::int32_t ScreenWidth() override { return current.Width; }
    std::int32_t ScreenHeight() override { return current.Height; }
    void SetSaverRunning(bool running) override { Note(running ? "running" : "not running"); }
    bool ScreensLit() override { return lit(rests); }

    // ModeBackend
    std::optional<ModeDescription> DescribeMode(std::uint32_t number) override
    {
        // The empty answer past the last entry is what tells a caller counting up from 0 that the
        // list has ended.
        if (number >= modes.size())
            return std::nullopt;
        return modes[number];
    }
    Displaymodetype CurrentMode() override { return current; }
    bool ChangeMode(const ModeRequest& request) override
    {
        const Displaymodetype asked{std::int32_t(request.Mode.Width),
                                    std::int32_t(request.Mode.Height),
                                    std::int32_t(request.Mode.Frequency)};
        // Tells the two directions apart by width alone. That works because the mode the run asks
        // for is 800 wide and the one it goes back to is 1024 wide.
        const bool back = asked.Width != 800;
        // Written before the answer is decided, so the journal holds refused requests as well.
        Note("switch " + std::to_string(asked.Width) + "x" + std::to_string(asked.Height) + "@" +
             std::to_string(asked.Frequency));
        if (back ? refuseSwitchBack : refuseSwitch)
            return false;
        current = asked;
        return true;
    }

    // DisplayGuard
    Displaymodetype Hold(const Displaymodetype& inForce, std::int32_t, std::int32_t) override
    {
        // Hands back the mode it was given, so the run goes back to 1024x768@60. The entry shows
        // whether the guard was in place before the first switch.
        Note("guard");
        return inForce;
    }
    void Dismiss() override { Note("guard dismissed"); }
    void RestoreNow() override { Note("guard restores"); }

    // SaverWindows
    void ShowMessage(const std::string& text) override { Note("box: " + text); }
    std::unique_ptr<MonitorView> MakeView(const ScreenArea& area, bool primary) override
    {
        // Only the primary can fail to be made. Another monitor's failure is played through Show,
        // by way of unshowable.
        if (primary && noPrimaryView)
            return nullptr;
        auto view = std::make_unique<View>(*this, area, primary);
        // A plain pointer is kept while the run gets the ownership. Once the run closes the view
        // the pointer dangles; after that only the number of entries may be used.
        views.push_back(view.get());
        return view;
    }
    // The fixed point from which the input test measures its moves.
    std::optional<ScreenPoint> TakePointer() override { return ScreenPoint{100, 100}; }
    void WatchInput(InputRule& watched) override { rule = &watched; }
    void StartSound(const char* name) override
    {
        // A null name is the request to stop. It has to be replaced before it reaches std::string,
        // which may not be built from null.
        Note(std::string("sound ") + (name ? name : "off"));
    }
    // One step of time for the run: the clock advances, then either a waiting input is handed over
    // or the count towards atEnd goes down.
    SaverNews Rest(std::chrono::milliseconds pause) override
    {
        ++rests;
        pauses.push_back(pause);
        clock.now += pause;
        // Each input takes a rest of its own and leaves restsToGo as it is. With two inputs and
        // restsToGo at 3, atEnd is first called in the fifth rest. None is returned even after a
        // key, so the run has to ask its rule whether to end.
        if (!inputs.empty()) {
            rule->Take(inputs.front());
            inputs.erase(inputs.begin());
            return SaverNews::None;
        }
        // From 3 the first two calls leave 2 and 1, and the third reaches 0 and goes on to atEnd.
        // If atEnd answers None the count turns negative, and atEnd is called in each later rest.
        if (--restsToGo > 0)
            return SaverNews::None;
        return atEnd(*this);
    }
};

// Each case runs the saver to its end and compares just the mode entries of the journal, in order,
// with the size of the scene that was shown.
TEST(SaverRunTest, TheStartOnTheDisplay)
{
    struct Case {
        const char* what;
        std::string settings;
        std::function<void(FakePlatform&)> set;
        std::vector<std::string> modes; // the journal's switches and guard, in order
        SceneGeometry geometry;         // the primary's scene
    };
    const Case cases[] = {
        {"switched at the highest rate, and back",
         "",
         [](FakePlatform&) {},
         {"guard", "switch 800x600@85", "switch 1024x768@60", "guard dismissed"},
         FitScene(800, 600)},
        {"a refused switch: the scene fits the screen as it is, the mode is asked for again",
         "",
         [](FakePlatform& p) { p.refuseSwitch = true; },
         {"guard", "switch 800x600@85", "switch 1024x768@60", "guard dismissed"},
         FitScene(1024, 768)},
        {"a refused switch back leaves it to the guard",
         "",
         [](FakePlatform& p) { p.refuseSwitchBack = true; },
         {"guard", "switch 800x600@85", "switch 1024x768@60", "guard restores"},
         FitScene(800, 600)},
        {"switching off: kept and fitted",
         "Switch display mode=0\n",
         [](FakePlatform& p) {
             // No 800x600 mode is left, yet no box is expected: with the setting off the run has
             // no need of one.
             p.modes = {{1024, 768, 32, 60}};
         },
         {},
         FitScene(1024, 768)},
        {"an output shown as several monitors is not switched",
         "",
         [](FakePlatform& p) {
             p.sharedOutput = true;
             p.monitors = {{0, 0, 1024, 768}};
         },
         {},
         FitScene(1024, 768)},
        {"a platform without modes keeps the mode",
         "",
         [](FakePlatform& p) { p.withModes = false; },
         {},
         FitScene(1024, 768)},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        platform.Settings(c.settings);
        // The case changes the platform after its settings are written and before the run is
        // built, so the run meets both.
        c.set(platform);
        SaverRun run(platform);
        EXPECT_EQ(run.Run(platform), SaverEnd::Ended) << c.what;
        std::vector<std::string> modes;
        for (const std::string& entry : platform.journal)
            if (entry.rfind("switch", 0) == 0 || entry.rfind("guard", 0) == 0)
                modes.push_back(entry);
        EXPECT_EQ(modes, c.modes) << c.what;
        // The lead scene can still be asked for its geometry after the run. The assertion stops
        // the test here, as the next line reads through the pointer.
        ASSERT_NE(run.LeadScene(), nullptr) << c.what;
        EXPECT_EQ(run.LeadScene()->Geometry(), c.geometry) << c.what;
        EXPECT_GT(run.FramesDrawn(), 0) << c.what;
    }
}

TEST(SaverRunTest, WithoutAn800x600ModeTheBoxShowsAndNothingElseHappens)
{
    FakePlatform platform;
    platform.modes = {{1024, 768, 32, 60}, {640, 480, 32, 60}};
    SaverRun run(platform);
    EXPECT_EQ(run.Run(platform), SaverEnd::NoMode);
    // The whole journal is compared, so a guard, a switch, a sound or a "running" entry would each
    // fail the test.
    EXPECT_EQ(platform.journal, std::vector<std::string>{"box: " + std::string(kNoModeMessage)});
    EXPECT_TRUE(platform.views.empty());
    EXPECT_EQ(ExitCodeOf(SaverEnd::NoMode), 0);
}

// However a run ends, the mode goes back once and before the windows go, the sound stops and
// the system hears that no saver runs; what ended it decides the exit code.
TEST(SaverRunTest, EveryEndPutsTheModeBackFirst)
{
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> set;
        SaverEnd end;
        int exitCode;
    };
    const Case cases[] = {
        {"a key",
         [](FakePlatform& p) {
             // The key arrives in the first rest, well before the three rests that would end the
             // run anyway.
             p.inputs = {{InputKind::KeyPress, {}}};
         },
         SaverEnd::Ended, 0},
        {"a stop signal or a close from outside", [](FakePlatform&) {}, SaverEnd::Ended, 0},
        {"the primary's window gone",
         [](FakePlatform& p) {
             // The answer stays None, so the run can learn of the loss only by asking the view.
             p.atEnd = [](FakePlatform& q) {
                 q.gone.push_back("primary");
                 return SaverNews::None;
             };
         },
         SaverEnd::Ended, 0},
        {"a failed frame", [](FakePlatform& p) { p.failingFrame = 2; }, SaverEnd::FrameFailed, 1},
        {"the window system gone",
         [](FakePlatform& p) { p.atEnd = [](FakePlatform&) { return SaverNews::Failed; }; },
         SaverEnd::Failed, 1},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        c.set(platform);
        SaverRun run(platform);
        const SaverEnd end = run.Run(platform);
        EXPECT_EQ(end, c.end) << c.what;
        EXPECT_EQ(ExitCodeOf(end), c.exitCode) << c.what;
        const std::vector<std::string>& j = platform.journal;
        const auto back = std::find(j.begin(), j.end(), "switch 1024x768@60");
        ASSERT_NE(back, j.end()) << c.what;
        EXPECT_EQ(platform.Count("switch 1024x768@60"), 1u) << c.what;
        // Everything from the switch back to the end, compared as a whole: another entry in
        // between, or a window closed before the switch, breaks the match.
        const std::vector<std::string> after(back, j.end());
        EXPECT_EQ(after, (std::vector<std::string>{"switch 1024x768@60", "guard dismissed",
                                                   "primary closed", "sound off", "not running"}))
            << c.what;
        EXPECT_TRUE(run.LeadScene()->SceneBmp().Empty()) << c.what << ": the scene is freed";
    }
}

// Nothing is composed while no monitor can show it: the panels switched off, or every view
// unseen. Each step is then a dark rest; input ends the run as it does while lit, and once a
// monitor shows again every scene goes on from where it stood, drawn whole.
TEST(SaverRunTest, WhileNoMonitorCanShowAFrameNothingIsComposed)
{
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> set;
        bool drawn;      // frames were drawn at all
        int wholeFrames; // of each monitor: the first frame, and one after each dark spell
    };
    const Case cases[] = {
        {"the panels off the whole run; a key ends it",
         [](FakePlatform& p) {
             p.lit = [](int) { return false; };
             // The first input is one that does not end a run, the second is a key. With 1000
             // rests still to go, the key has to be noticed while the panels are dark.
             p.inputs = {{InputKind::Other, {}}, {InputKind::KeyPress, {}}};
             p.restsToGo = 1000;
         },
         false, 0},
        {"every view unseen",
         [](FakePlatform& p) {
             p.unseen = {"primary", "monitor 1024"};
         },
         false, 0},
        {"one view seen: frames for both", [](FakePlatform& p) { p.unseen = {"primary"}; }, true,
         1},
        {"the panels off for a while, then on again",
         [](FakePlatform& p) {
             // The rests so far are 0, 1 and 2 for the first three frames. The steps at 3 to 6 are
             // dark and those at 7, 8 and 9 draw again: six frames and four dark rests make the
             // ten. The frames at 0 and 7 are the two whole ones.
             p.lit = [](int rests) { return rests < 3 || rests > 6; };
             p.restsToGo = 10;
         },
         true, 2},
    };
    for (const Case& c : cases) {
        FakePlatform platform;
        platform.Settings("Switch display mode=0\n");
        platform.monitors = {{0, 0, 1024, 768}, {1024, 0, 640, 360}};
        c.set(platform);
        SaverRun run(platform);
        EXPECT_EQ(run.Run(platform), SaverEnd::Ended) << c.what;
        // Looking up a view that drew nothing gives 0, as the map adds a missing name with that
        // count.
        EXPECT_EQ(platform.framesOf["primary"] > 0, c.drawn) << c.what;
        EXPECT_EQ(platform.framesOf["monitor 1024"], platform.framesOf["primary"]) << c.what;
        EXPECT_EQ(platform.wholeFramesOf["primary"], c.wholeFrames) << c.what;
        EXPECT_EQ(platform.wholeFramesOf["monitor 1024"], c.wholeFrames) << c.what;
        const auto darkRests =
            std::count(platform.pauses.begin(), platform.pauses.end(), kDarkRest);
        // The sum holds only while a normal pause differs from kDarkRest and a step either draws
        // or takes a dark rest, not both. With both views unseen it is three dark rests, no frame
        // and three rests in all.
        EXPECT_EQ(darkRests + platform.framesOf["primary"], platform.rests)
            << c.what << ": a dark rest for each step without a frame";
        EXPECT_EQ(platform.Count("not running"), 1u) << c.what << ": the run ended in order";
    }
}

TEST(SaverRunTest, APrimaryWindowThatCannotBeMadeEndsTheRunWithTheModeBack)
{
    FakePlatform platform;
    platform.noPrimaryView = true;
    SaverRun run(platform);
    EXPECT_EQ(run.Run(platform), SaverEnd::Failed);
    // The view is made after the switch, so the mode still has to go back. The run did not get as
    // far as "running" or a sound, so neither "not running" nor "sound off" follows.
    EXPECT_EQ(platform.journal,
              (std::vector<std::string>{"guard", "switch 800x600@85", "switch 1024x768@60",
                                        "guard dismissed"}));
}

TEST(SaverRunTest, TheSoundsOfARun)
{
    FakePlatform platform;
    platform.Settings("Enable Sound=0\n");
    SaverRun run(platform);
    run.Run(platform);
    std::vector<std::string> sounds;
    // The second prefix catches a request made to a view, which would make the list differ.
    for (const std::string& entry : platform.journal)
        if (entry.rfind("sound", 0) == 0 || entry.rfind("a view", 0) == 0)
            sounds.push_back(entry);
    // "NIX" names no wave: a request that plays nothing. The bubbles play once, whatever the
    // setting says; the sound stops at the end.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound NIX", "sound BUBBLES", "sound off"}));
}

TEST(SaverRunTest, ItsInputRuleStartsWhereThePointerWas)
{
    const auto move = [](std::int64_t x, std::int64_t y) {
        return SaverInput{InputKind::PointerMove, {x, y}};
    };
    FakePlatform calm;
    // Both moves lie 5 from the start at (100, 100) on each axis, and still do not end the run.
    // The slack is thus measured per axis: in a straight line the distance would be about 7.
    calm.inputs = {move(105, 105), move(95, 95), {InputKind::Other, {}}};
    SaverRun running(calm);
    running.Run(calm);
    // The run is over here, but through atEnd. The rule itself has not been set off.
    EXPECT_FALSE(running.Input().Ended()) << "moves within the slack and a click leave it running";

    FakePlatform strayed;
    // The second move is 6 from the start in x, one more than the slack, and ends the run. It is
    // only 1 and 5 away from the move before it, so it would pass if the rule measured from the
    // last position.
    strayed.inputs = {move(105, 105), move(106, 100)};
    strayed.restsToGo = 1000; // only the input ends it
    SaverRun run(strayed);
    EXPECT_EQ(run.Run(strayed), SaverEnd::Ended);
    EXPECT_TRUE(run.Input().Ended());
    EXPECT_EQ(run.Input().StartPoint(), (ScreenPoint{100, 100})) << "the pointer as it showed";
    EXPECT_EQ(strayed.Count("switch 1024x768@60"), 1u);
}

TEST(SaverRunTest, EveryOtherMonitorShowsASceneOfItsOwn)
{
    FakePlatform platform;
    platform.Settings("Switch display mode=0\nBackground=3\n");
    // In order: the primary, a usable monitor, one without an area, and one whose view will refuse
    // to show.
    platform.monitors = {
        {0, 0, 1024, 768}, {1024, 0, 640, 360}, {2000, 0, 0, 0}, {1664, 0, 320, 240}};
    platform.unshowable = "monitor 1664";
    SaverRun run(platform);
    std::size_t othersDuring = 0;
    platform.atEnd = [&](FakePlatform&) {
        // Read while the run goes on, because the other scenes are closed by the time Run returns.
        othersDuring = run.OtherCount();
        // A wrong count then fails at the check after the run, instead of asking for a scene that
        // may not exist.
        if (othersDuring == 1) {
            const FishScene& other = run.OtherScene(0);
            EXPECT_EQ(other.Geometry(), FitScene(640, 360));
            EXPECT_EQ(other.BgIndex(), run.LeadScene()->BgIndex()) << "the primary's backdrop";
            EXPECT_NE(other.Random().RandomState(), run.LeadScene()->Random().RandomState())
                << "a generator of its own";
            EXPECT_EQ(other.Fish1().Frame, run.LeadScene()->Fish1().Frame)
                << "as many steps as the primary's, at its pace";
        }
        return SaverNews::Ended;
    };
    run.Run(platform);
    EXPECT_EQ(othersDuring, 1u) << "the monitor without an area and the one not shown left out";
    EXPECT_EQ(platform.Count("monitor 1024 shown 640x360"), 1u);
    EXPECT_EQ(platform.Count("monitor 1664 closed"), 1u) << "the view that could not show";
    // Only the size is used; the views behind these pointers are gone. The monitor without an area
    // did not get as far as a view.
    ASSERT_EQ(platform.views.size(), 3u) << "the primary, the 640x360 and the 320x240 one";
    EXPECT_GT(platform.framesOf["monitor 1024"], 0);
    EXPECT_EQ(platform.framesOf["monitor 1024"], platform.framesOf["primary"])
        << "drawn frame for frame with the primary's";
    EXPECT_EQ(run.OtherCount(), 0u) << "the others close with the run";
}

TEST(SaverRunTest, AMonitorWhoseWindowGoesIsLeftOutAndTheRunGoesOn)
{
    FakePlatform platform;
    platform.Settings("Switch display mode=0\n");
    platform.monitors = {{0, 0, 1024, 768}, {1024, 0, 640, 360}};
    int rests = 0;
    int primaryFramesAtGone = 0;
    // With 1 the first rest already reaches atEnd, so the function below is called once in each
    // rest.
    platform.restsToGo = 1;
    platform.atEnd = [&](FakePlatform& p) {
        if (++rests == 3) {
            // The view is reported gone in the third rest and the run lasts until the eighth,
            // which leaves five more rests to drop it and go on drawing.
            p.gone.push_back("monitor 1024");
            // The primary's view is the first one made. It is still open here, so its own count
            // can be read.
            primaryFramesAtGone = p.views[0]->frames;
        }
        return rests < 8 ? SaverNews::None : SaverNews::Ended;
    };
    SaverRun run(platform);
    run.Run(platform);
    const std::vector<std::string>& j = platform.journal;
    EXPECT_EQ(platform.Count("monitor 1024 closed"), 1u);
    // The primary closes when the run ends, so an earlier entry for the other monitor means it was
    // closed during the run.
    EXPECT_LT(std::find(j.begin(), j.end(), "monitor 1024 closed"),
              std::find(j.begin(), j.end(), "primary closed"))
        << "the gone monitor was let go while the run went on";
    EXPECT_GT(platform.framesOf["primary"], primaryFramesAtGone) << "the primary kept going";
}

// A platform whose monitors come and go (a Wayland session's outputs) joins their views itself:
// the first shows the primary's scene and leads; when it goes, the next one leads.
TEST(SaverRunTest, ViewsThatJoinAndLeave)
{
    FakePlatform platform;
    platform.withModes = false;
    // With viewsJoin the run does not make its views: they come and go through Join and Leave.
    SaverRun run(platform, {.quickStart = false, .viewsJoin = true});
    ASSERT_TRUE(run.Open());
    EXPECT_EQ(run.LeadScene(), nullptr) << "no view yet";
    // The test owns these two views. The run only refers to them, between Join and Leave or its
    // end.
    FakePlatform::View first(platform, {}, true);
    FakePlatform::View second(platform, {1, 0, 0, 0}, false);
    int rests = 0;
    int firstFramesAtLeave = -1;
    const FishScene* secondScene = nullptr;
    // Joins and leaves happen between frames, in the platform's rest.
    platform.restsToGo = 1;
    platform.atEnd = [&](FakePlatform&) {
        ++rests;
        // The run rests once before this with no view at all, and has to keep going without a lead
        // scene.
        if (rests == 2)
            run.Join(first, FitScene(640, 480));
        if (rests == 4) {
            // The address is kept to check that the very same scene leads later, rather than a new
            // one made when the first view leaves.
            secondScene = &run.Join(second, FitScene(320, 240));
            EXPECT_EQ(secondScene->BgIndex(), run.LeadScene()->BgIndex());
        }
        if (rests == 8) {
            // Taken before Leave, so that one frame more would show up in the comparison after the
            // run.
            firstFramesAtLeave = first.frames;
            run.Leave(first);
            EXPECT_EQ(run.LeadScene(), secondScene) << "the second leads now";
        }
        return rests < 12 ? SaverNews::None : SaverNews::Ended;
    };
    EXPECT_EQ(run.Run(platform), SaverEnd::Ended);
    EXPECT_GT(firstFramesAtLeave, 0);
    EXPECT_EQ(first.frames, firstFramesAtLeave) << "a view that left gets no more frames";
    // The second view joined in rest 4 and can get four frames up to rest 8, when the first
    // leaves. More than 4 means it was drawn after that too.
    EXPECT_GT(second.frames, 4) << "the second went on, leading";
    EXPECT_EQ(run.LeadScene()->Geometry(), FitScene(320, 240));
}

// One sound for the run: of views that joined, only the lead's bubbles are heard; when it
// leaves, the next one leads and its bubbles are heard. Each rest counts the bubbles that started
// again below their scene since the last (the bubble is lower than it was).
TEST(SaverRunTest, OnlyTheLeadIsHeardAndTheNextOneOnceItLeaves)
{
    FakePlatform platform;
    platform.withModes = false;
    platform.Settings("Enable Sound=1\n");
    // A step a frame, as the rests take the time of a step each.
    SaverRun run(platform, {.quickStart = false, .viewsJoin = true, .clock = &platform.clock});
    FakePlatform::View first(platform, {}, true);
    FakePlatform::View second(platform, {1, 0, 0, 0}, false);
    // Follows one scene's bubble from rest to rest. While no scene is set, Look does nothing.
    struct Bubbles {
        const FishScene* scene = nullptr;
        std::int32_t lastY = 0;
        int restarts = 0;
        void Look()
        {
            // The bubble rises, so its y falls from step to step; a greater y than last time can
            // only be a new start from below.
            if (scene && scene->BubbleY() > lastY)
                ++restarts;
            if (scene)
                lastY = scene->BubbleY();
        }
    } firstBubbles, secondBubbles;
    int rests = 0;
    std::size_t heardWhileFirstLed = 0;
    int secondRestartsBeforeLeave = 0;
    platform.restsToGo = 1;
    platform.atEnd = [&](FakePlatform&) {
        ++rests;
        // Both looks come before the joins and the leave. The step just drawn is counted first,
        // and the leaving scene's last restart is not missed.
        firstBubbles.Look();
        secondBubbles.Look();
        if (rests == 1) {
            firstBubbles.scene = &run.Join(first, FitScene(640, 480));
            // Starting from the present height keeps the first Look from taking the difference to
            // 0 for a restart.
            firstBubbles.lastY = firstBubbles.scene->BubbleY();
        }
        if (rests == 2) {
            secondBubbles.scene = &run.Join(second, FitScene(320, 240));
            secondBubbles.lastY = secondBubbles.scene->BubbleY();
        }
        if (rests == 400) {
            heardWhileFirstLed = platform.Count("sound BUBBLES") - 1; // less the one at the start
            secondRestartsBeforeLeave = secondBubbles.restarts;
            run.Leave(first);
            // The run no longer keeps this scene once its view has left, so it must not be read in
            // the next rest.
            firstBubbles.scene = nullptr;
        }
        return rests < 800 ? SaverNews::None : SaverNews::Ended;
    };
    EXPECT_EQ(run.Run(platform), SaverEnd::Ended);
    // Without restarts the comparison below would hold as 0 equals 0 and prove nothing.
    ASSERT_GT(firstBubbles.restarts, 1);
    ASSERT_GT(secondRestartsBeforeLeave, 1) << "the second's bubbles rose meanwhile";
    EXPECT_EQ(heardWhileFirstLed, std::size_t(firstBubbles.restarts)) << "only the lead is heard";
    const int secondLed = secondBubbles.restarts - secondRestartsBeforeLeave;
    ASSERT_GT(secondLed, 1);
    // What remains of all the bubble sounds, less the one at the start and those of the first
    // lead, has to match the restarts the second had while leading.
    EXPECT_EQ(platform.Count("sound BUBBLES") - 1 - heardWhileFirstLed, std::size_t(secondLed))
        << "the second is heard once it leads";
    EXPECT_EQ(platform.Count("a view was asked to play"), 0u);
}
}
}
