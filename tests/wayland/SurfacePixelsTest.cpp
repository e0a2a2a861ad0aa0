// SPDX-License-Identifier: MIT
#include "wayland/SurfacePixels.h"

#include <gtest/gtest.h>

namespace fish::wayland {
namespace {

TEST(SurfacePixels, TheOutputsOwnPixelsAtEveryScale)
{
    struct Case {
        const char* what;
        OutputFacts facts;
        SurfacePixels expected;
    };
    // The mode's size is used when it is the surface's size times one density: 1920/1280 and
    // 1080/720 are both 1.5, giving 1920x1080 at buffer scale 1 with a viewport. Without
    // viewporter the announced scale is used, 1280 * 2 = 2560. Rounding is allowed for: 1229 *
    // 1.25 is 1536.25, against a mode of 1536. Quarter turns (1 and 3) swap the mode's sides
    // first. For 800x600 the ratios are 2.4 and 1.8, so the mode is ignored. An empty size becomes
    // 1x1.
    const Case cases[] = {
        {"scale 1", {1920, 1080, 1, 1920, 1080, 0, true}, {1920, 1080, 1, false}},
        {"a 4K panel at scale 2", {1920, 1080, 2, 3840, 2160, 0, true}, {3840, 2160, 2, false}},
        {"scale 2 without viewporter",
         {1920, 1080, 2, 3840, 2160, 0, false},
         {3840, 2160, 2, false}},
        // 1.5: the output announces 2; only the mode tells the real density.
        {"scale 1.5", {1280, 720, 2, 1920, 1080, 0, true}, {1920, 1080, 1, true}},
        {"scale 1.5 without viewporter",
         {1280, 720, 2, 1920, 1080, 0, false},
         {2560, 1440, 2, false}},
        {"scale 1.25, rounding", {1229, 691, 2, 1536, 864, 0, true}, {1536, 864, 1, true}},
        {"turned a quarter", {1080, 1920, 1, 1920, 1080, 1, true}, {1080, 1920, 1, false}},
        {"turned at scale 1.5", {720, 1280, 2, 1920, 1080, 3, true}, {1080, 1920, 1, true}},
        {"a surface not covering the output",
         {800, 600, 1, 1920, 1080, 0, true},
         {800, 600, 1, false}},
        {"no mode known", {1280, 720, 2, 0, 0, 0, true}, {2560, 1440, 2, false}},
        {"an empty configure", {0, 0, 1, 0, 0, 0, true}, {1, 1, 1, false}},
    };
    for (const Case& c : cases) {
        const SurfacePixels got = ChooseSurfacePixels(c.facts);
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
        EXPECT_EQ(got.bufferScale, c.expected.bufferScale) << c.what;
        EXPECT_EQ(got.viewport, c.expected.viewport) << c.what;
    }
}

}
}
