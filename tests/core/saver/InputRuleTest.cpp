// SPDX-License-Identifier: MIT
#include "core/saver/InputRule.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace fish {
namespace {

// Checks which input ends a run of the saver, first for single inputs against a known start, then
// for whole streams. The single checks use plain functions without memory. The streams feed an
// InputRule one input at a time, after one call of Start, and compare its answer after every step,
// because the start position, the end and a hand-over all carry on to later inputs.
TEST(InputRuleTest, TheInputThatEndsARun)
{
    const ScreenPoint start{400, 300};
    auto move = [](std::int64_t x, std::int64_t y) {
        return SaverInput{InputKind::PointerMove, {x, y}};
    };
    struct Case {
        SaverInput input;
        bool ends;
        const char* what;
    };
    // Each axis is measured on its own: 5 right and 5 down is about 7 pixels in a straight line,
    // yet it does not end the run. The last case carries a position that would end it as a move,
    // so the kind of input has to be looked at before the position.
    const Case cases[] = {
        {move(400, 300), false, "the pointer where it was"},
        {move(405, 305), false, "5 pixels right and down"},
        {move(395, 295), false, "5 pixels left and up"},
        {move(406, 300), true, "6 pixels right"},
        {move(394, 300), true, "6 pixels left"},
        {move(400, 306), true, "6 pixels down"},
        {move(400, 294), true, "6 pixels up"},
        {move(1424, 300), true, "over on another monitor"},
        {move(-624, 300), true, "a monitor left of the primary"},
        {{InputKind::KeyPress, {}}, true, "a key"},
        {{InputKind::Deactivation, {}}, true, "another window activated"},
        {{InputKind::Other, {406, 306}}, false, "a click or anything else, wherever"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EndsRun(c.input, start), c.ends) << c.what;
}

TEST(InputRuleTest, TheSlackIsFivePixelsOnEachAxis)
{
    EXPECT_EQ(kPointerSlack, 5);
    // The slack itself still counts as staying put, in either direction. One pixel more on a
    // single axis is enough to stray.
    EXPECT_FALSE(PointerStrayed({0, 0}, {kPointerSlack, -kPointerSlack}));
    EXPECT_TRUE(PointerStrayed({0, 0}, {kPointerSlack + 1, 0}));
    EXPECT_TRUE(PointerStrayed({0, 0}, {0, -kPointerSlack - 1}));
}

// A run's rule over a stream of input: where its pointer started, and when it ends. Where the
// platform says where the pointer was (X11, Windows) that is the start; where it cannot
// (Wayland), the first place the pointer really had: an enter confirmed by the move after it, or
// that move. Each case lists its input and whether the run has ended after each; some are handed
// over to a locker (Hold) before one of their inputs.
TEST(InputRuleTest, ARunsRuleOverItsInput)
{
    // The surface number says which surface the coordinates belong to. Positions on different
    // surfaces have separate origins and cannot be compared directly.
    const auto enter = [](std::uint32_t surface, std::int64_t x, std::int64_t y) {
        return SaverInput{InputKind::PointerEnter, {x, y}, surface};
    };
    const auto move = [](std::uint32_t surface, std::int64_t x, std::int64_t y) {
        return SaverInput{InputKind::PointerMove, {x, y}, surface};
    };
    struct Case {
        const char* what;
        std::optional<ScreenPoint> start;
        std::vector<SaverInput> input;
        // One entry per input. The loop below uses the same index for both lists, so they must be
        // equally long.
        std::vector<bool> ended;
        std::optional<std::size_t> holdBefore = std::nullopt; // the input the hand-over precedes
    };
    // A confirmed enter stays the start: from (100, 100) the move to 105 is within the slack, and
    // 106 is 6 away and ends the run. Had that first move become the start, 106 would be only 1
    // away. In the animation case the enter at (1, 8) is 16 from the first move, so (17, 16)
    // becomes the start instead; 22 is then 5 away and 23 is 6.
    const Case cases[] = {
        {"the pointer as it showed: 5 pixels leave it running, 6 end it",
         ScreenPoint{400, 300},
         {move(0, 405, 305), move(0, 406, 300)},
         {false, true}},
        {"an enter where the platform knew the start changes nothing",
         ScreenPoint{400, 300},
         {enter(0, 0, 0), move(0, 400, 300)},
         {false, false}},
        {"an enter the first move confirms is the start",
         std::nullopt,
         {enter(7, 100, 100), move(7, 105, 105), move(7, 106, 105)},
         {false, false, true}},
        {"an enter part-way through an opening animation (scaled coordinates): the pointer then "
         "moved 1 pixel, which must not end the run",
         std::nullopt,
         {enter(7, 1, 8), move(7, 17, 16), move(7, 18, 16), move(7, 22, 21), move(7, 23, 16)},
         {false, false, false, false, true}},
        {"no enter ends a run, on whichever surface",
         std::nullopt,
         {enter(7, 0, 0), enter(8, 500, 500), enter(7, 900, 900)},
         {false, false, false}},
        {"a move onto another output's surface ends it",
         std::nullopt,
         {enter(7, 10, 10), move(7, 10, 10), enter(8, 0, 0), move(8, 0, 0)},
         {false, false, false, true}},
        {"a first move on another surface than the enter's is the start",
         std::nullopt,
         {enter(7, 10, 10), move(8, 300, 300), move(8, 305, 295)},
         {false, false, false}},
        {"a touch ends it", std::nullopt, {{InputKind::Touch, {}}}, {true}},
        {"a key ends it before any pointer", std::nullopt, {{InputKind::KeyPress, {}}}, {true}},
        {"once ended, it stays ended",
         ScreenPoint{0, 0},
         {{InputKind::Deactivation, {}}, move(0, 0, 0), {InputKind::Other, {}}},
         {true, true, true}},
        {"handed over to a locker: no key, touch, move or deactivation ends it any more",
         ScreenPoint{400, 300},
         {move(0, 402, 300),
          {InputKind::KeyPress, {}},
          {InputKind::Touch, {}},
          move(0, 900, 900),
          {InputKind::Deactivation, {}}},
         {false, false, false, false, false},
         1},
        {"handed over on Wayland: neither an enter, a first move nor another output's end it",
         std::nullopt,
         {enter(7, 10, 10), move(7, 10, 10), move(8, 0, 0), {InputKind::KeyPress, {}}},
         {false, false, false, false},
         0},
        {"a hand-over after the input that ended the run does not take the end back",
         ScreenPoint{400, 300},
         {{InputKind::KeyPress, {}}, move(0, 400, 300)},
         {true, true},
         1},
    };
    for (const Case& c : cases) {
        // A new rule for each case, since an ended or held rule keeps that state.
        InputRule rule;
        rule.Start(c.start);
        for (std::size_t i = 0; i < c.input.size(); ++i) {
            // An empty optional equals no index, so cases without a hand-over never call Hold().
            // The call comes before the input at that index is taken, so that input already falls
            // under the hand-over.
            if (c.holdBefore == i)
                rule.Hold();
            EXPECT_EQ(rule.Take(c.input[i]), c.ended[i]) << c.what << ", input " << i;
            // Asking Ended() takes no input and must agree with what Take() has just returned.
            EXPECT_EQ(rule.Ended(), c.ended[i]) << c.what << ", input " << i;
        }
    }
}

}
}
