// SPDX-License-Identifier: MIT
#include "core/saver/InputRule.h"

#include <gtest/gtest.h>

namespace fish {
namespace {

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
    EXPECT_FALSE(PointerStrayed({0, 0}, {kPointerSlack, -kPointerSlack}));
    EXPECT_TRUE(PointerStrayed({0, 0}, {kPointerSlack + 1, 0}));
    EXPECT_TRUE(PointerStrayed({0, 0}, {0, -kPointerSlack - 1}));
}

}
}
