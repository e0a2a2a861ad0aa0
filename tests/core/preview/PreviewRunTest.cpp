// SPDX-License-Identifier: MIT
#include "core/preview/PreviewRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace fish {
namespace {

using namespace std::chrono_literals;
using State = PreviewWindowState;

// A window that goes through a script of states, one per State() call (the last one stays), and
// writes down what the preview asked of it.
class ScriptedWindow : public PreviewWindow {
public:
    explicit ScriptedWindow(std::vector<PreviewWindowState> states, bool opens = true)
        : states_(std::move(states))
        , opens_(opens)
    {}
    // The count runs on while the index stops at the last state. The script needs at least one
    // state: for an empty one, size() - 1 wraps round to a huge number and the index is no longer
    // held inside the vector.
    PreviewWindowState State() override { return states_[std::min(asked_++, states_.size() - 1)]; }
    bool Open() override
    {
        // Logged before the answer is given, so a failed attempt shows in the log too.
        log.push_back("open");
        return opens_;
    }
    void Paint() override { log.push_back("paint"); }
    // Returns false when the window was hidden during the pause. Each call uses up one entry of
    // the list, and once the list is empty the window counts as still visible.
    bool Rest(std::chrono::milliseconds pause) override
    {
        log.push_back("rest " + std::to_string(pause.count()));
        // Off by default, so the scripted runs take no real time and their pauses are checked from
        // the log alone.
        if (sleeps)
            std::this_thread::sleep_for(pause);
        if (hiddenWhileResting.empty())
            return true;
        const bool hidden = hiddenWhileResting.front();
        hiddenWhileResting.erase(hiddenWhileResting.begin());
        return !hidden;
    }
    std::vector<std::string> log;
    std::vector<bool> hiddenWhileResting; // per Rest() call: the window was hidden meanwhile
    bool sleeps = false;                  // Rest() takes the time it is given

private:
    std::vector<PreviewWindowState> states_;
    std::size_t asked_ = 0;
    bool opens_;
};

using Log = std::vector<std::string>;

TEST(PreviewRunTest, TheWindowsLifeDecidesWhatIsPainted)
{
    struct Case {
        std::vector<State> states;
        bool opens;
        PreviewEnd end;
        Log log;
        const char* what;
    };
    // The state is read once to find the window shown, and again after opening, before each paint.
    // In the second case two Hidden looks give two short rests, the first Shown leads to opening,
    // the second to a paint, and Gone ends it. A window gone after it was shown counts as Hidden;
    // NoWindow is for one missing from the start.
    const Case cases[] = {
        {{State::Shown, State::Shown, State::Shown, State::Hidden},
         true,
         PreviewEnd::Hidden,
         {"open", "paint", "rest 100", "paint", "rest 100"},
         "shown at once: painted at once, every 100 ms, until hidden"},
        {{State::Hidden, State::Hidden, State::Shown, State::Shown, State::Gone},
         true,
         PreviewEnd::Hidden,
         {"rest 10", "rest 10", "open", "paint", "rest 100"},
         "shown later: looked at every 10 ms, painted the moment it shows"},
        {{State::Gone}, true, PreviewEnd::NoWindow, {}, "no such window: nothing at all"},
        {{State::Shown, State::Shown},
         false,
         PreviewEnd::CannotOpen,
         {"open"},
         "a painter that cannot be made paints nothing"},
        {{State::Shown, State::Hidden, State::Shown},
         true,
         PreviewEnd::Hidden,
         {"open"},
         "hidden before the first paint: never painted, even when shown again"},
    };
    for (const Case& c : cases) {
        ScriptedWindow window(c.states, c.opens);
        EXPECT_EQ(RunPreview(window, "42"), c.end) << c.what;
        EXPECT_EQ(window.log, c.log) << c.what;
    }
}

TEST(PreviewRunTest, AHideSeenWhileRestingEndsItEvenIfShownAgain)
{
    ScriptedWindow window({State::Shown});
    // State() answers Shown throughout, so only the second rest can end this run. The preview must
    // heed what Rest() returns and not just look at the state afterwards.
    window.hiddenWhileResting = {false, true};
    EXPECT_EQ(RunPreview(window, "42"), PreviewEnd::Hidden);
    EXPECT_EQ(window.log, (Log{"open", "paint", "rest 100", "paint", "rest 100"}));
}

TEST(PreviewRunTest, AWindowNeverShownIsGivenUpAfterTheWait)
{
    // The full wait is checked by its value alone. The run below passes 200 ms to keep the test
    // short.
    EXPECT_EQ(kShowWait, 10s);
    ScriptedWindow window({State::Hidden});
    // The time is measured with a real clock below, so the rests have to take real time.
    window.sleeps = true;
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(RunPreview(window, "42", 200ms), PreviewEnd::NeverShown);
    EXPECT_GE(std::chrono::steady_clock::now() - began, 200ms);
    // 200 ms in rests of 10 ms allows about 20 looks. Asking for 5 leaves room for sleeps that run
    // long on a busy machine.
    EXPECT_GE(window.log.size(), 5u) << "looked at again and again meanwhile";
    EXPECT_EQ(window.log.back(), "rest 10");
    EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "open"), 0);
}

}
}
