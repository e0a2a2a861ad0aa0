// SPDX-License-Identifier: MIT
#include "DummyServer.h"

#include "core/modes/ModeChoice.h"
#include "x11/modes/RandrModes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace fish::x11 {
namespace {

using test::DummyServerTest;
using test::ReadScreen;
using test::ReadXrandr;
using test::SetModeWithXrandr;
using test::XrandrMode;

// Checks RandrModes, and the SetDisplayMode and HighestRefreshRate calls that work through it,
// against a running X server. The fixture first puts the primary output into a chosen 1024x768
// mode and notes its id and the screen's facts. Its tests then open a connection of their own, ask
// for modes through it, and compare the outcome with what ReadXrandr and ReadScreen report
// separately. SavedMode links the two halves of a switch: SetDisplayMode writes the mode it finds
// there, and handing those values back returns to it. The last two tests do without the fixture.
std::unique_ptr<RandrModes> OpenOrFail(const std::string& name)
{
    std::unique_ptr<RandrModes> display = RandrModes::Open(name.c_str());
    // EXPECT, because gtest's ASSERT macros return no value and cannot be used in this function. A
    // failure still hands back null, so callers must check the pointer before using it.
    EXPECT_NE(display, nullptr) << "cannot open " << name;
    return display;
}

class RandrModesTest : public DummyServerTest {
protected:
    void SetUp() override
    {
        DummyServerTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here; otherwise the search below would run on a state that may not have
        // been filled in.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Start from a 1024x768 mode of 75 Hz that comes after another one of the same size and
        // rate but other timings, so only an exact restore finds it again. (The server reports
        // modes of identical timings as the first of them, so that one is taken.)
        std::string id;
        for (std::size_t i = 0; i < before.modes.size() && id.empty(); ++i) {
            const XrandrMode& mode = before.modes[i];
            if (mode.width != 1024 || mode.height != 768 || std::lround(mode.rate) != 75)
                continue;
            // Rates are compared as whole hertz, so 74.93 and 75.03 would both count as 75; the
            // differing clock tells the two modes apart.
            for (std::size_t j = 0; j < i; ++j) {
                const XrandrMode& earlier = before.modes[j];
                if (earlier.width == 1024 && earlier.height == 768 &&
                    std::lround(earlier.rate) == 75 && earlier.clock != mode.clock)
                    id = mode.id;
            }
        }
        ASSERT_FALSE(id.empty())
            << "the server offers no two 1024x768 75 Hz modes of different timings";
        ASSERT_TRUE(SetModeWithXrandr(server, before.output, id));
        startId = id;
        // Read after the switch, so it belongs to the start mode. Tests here compare with startId
        // and startScreen, not with the mode that was current in before.
        startScreen = ReadScreen(server);
    }
    std::string startId;
    Displaymodetype SavedMode; // the switches' record of the mode to come back to
    test::ScreenFacts startScreen;
};

TEST_F(RandrModesTest, ListsThePrimaryOutputsModesWithWholeHertzRates)
{
    auto display = OpenOrFail(server);
    ASSERT_TRUE(display);

    // A set merges modes that share size and rate, such as the two of 1024x768 at 75 Hz, so the
    // modes themselves are counted apart in count.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::set<std::uint32_t>> rates;
    std::uint32_t count = 0;
    while (const std::optional<ModeDescription> mode = display->DescribeMode(count)) {
        EXPECT_EQ(mode->BitsPerPel, 24u);
        rates[{mode->Width, mode->Height}].insert(mode->Frequency);
        ++count;
    }
    // Same count and same rates as xrandr shows for the primary output.
    ASSERT_EQ(count, before.modes.size());
    for (const XrandrMode& mode : before.modes) {
        const auto size = std::make_pair(static_cast<std::uint32_t>(mode.width),
                                         static_cast<std::uint32_t>(mode.height));
        // A size that was never listed gets an empty set from operator[], so it fails this check
        // instead of throwing.
        EXPECT_TRUE(rates[size].count(static_cast<std::uint32_t>(std::lround(mode.rate))))
            << mode.name << " at " << mode.rate << " Hz";
    }
    for (std::uint32_t rate : {60u, 72u, 85u})
        EXPECT_TRUE((rates[{800u, 600u}].count(rate))) << "800x600 at " << rate;
    for (std::uint32_t rate : {60u, 75u, 85u})
        EXPECT_TRUE((rates[{1024u, 768u}].count(rate))) << "1024x768 at " << rate;

    EXPECT_EQ(HighestRefreshRate(*display, 800, 600), 85u);
    EXPECT_EQ(HighestRefreshRate(*display, 1024, 768), 85u);
    EXPECT_EQ(HighestRefreshRate(*display, 1280, 1024), std::nullopt);
    EXPECT_EQ(display->CurrentMode(), (Displaymodetype{1024, 768, 75}));
}

TEST_F(RandrModesTest, SwitchesTo800x600AndBackToExactlyTheEarlierMode)
{
    auto display = OpenOrFail(server);
    ASSERT_TRUE(display);

    ASSERT_TRUE(SetDisplayMode(*display, 800, 600, 85, SavedMode));
    EXPECT_EQ(SavedMode, (Displaymodetype{1024, 768, 75}));

    const test::XrandrState during = ReadXrandr(server);
    ASSERT_NE(during.Current(), nullptr);
    EXPECT_EQ(during.Current()->width, 800);
    EXPECT_EQ(during.Current()->height, 600);
    EXPECT_EQ(std::lround(during.Current()->rate), 85);
    EXPECT_EQ(during.screenWidth, 800);
    EXPECT_EQ(during.screenHeight, 600);
    const test::ScreenFacts duringScreen = ReadScreen(server);
    EXPECT_EQ(duringScreen.depth, startScreen.depth) << "a switch never changes the depth";
    EXPECT_EQ(display->ScreenWidth(), 800);
    EXPECT_EQ(display->ScreenHeight(), 600);
    EXPECT_EQ(display->CurrentMode(), (Displaymodetype{800, 600, 85}));

    // The record names the target and also receives the mode being left: it goes in as 1024x768 at
    // 75 and comes out as 800x600 at 85.
    ASSERT_TRUE(SetDisplayMode(*display, SavedMode.Width, SavedMode.Height, SavedMode.Frequency,
                               SavedMode));
    EXPECT_EQ(SavedMode, (Displaymodetype{800, 600, 85}));

    const test::XrandrState after = ReadXrandr(server);
    ASSERT_NE(after.Current(), nullptr);
    // The record held only 1024, 768 and 75, which fit at least two modes, so equal numbers would
    // not prove the restore; the id does.
    EXPECT_EQ(after.Current()->id, startId) << "the very mode in force before, not a look-alike";
    EXPECT_EQ(ReadScreen(server), startScreen) << "screen size in pixels and millimetres";
}

TEST_F(RandrModesTest, ARateTheDisplayDoesNotOfferIsRefusedAndNothingChanges)
{
    auto display = OpenOrFail(server);
    ASSERT_TRUE(display);

    EXPECT_FALSE(SetDisplayMode(*display, 800, 600, 100, SavedMode));
    // A refused switch still records the mode in force, so SavedMode being filled in does not mean
    // that anything changed.
    EXPECT_EQ(SavedMode, (Displaymodetype{1024, 768, 75}));
    EXPECT_FALSE(SetDisplayMode(*display, 640, 400, 60, SavedMode));

    ModeRequest otherDepth;
    // The rate is not among the fields asked for, and 800x600 is a size on offer, so the 16 bits
    // are what gets this refused.
    otherDepth.Fields = ModeField::PelsWidth | ModeField::PelsHeight | ModeField::BitsPerPel;
    otherDepth.Mode = {800, 600, 16, 85};
    EXPECT_FALSE(display->ChangeMode(otherDepth)) << "X cannot change the depth";

    const test::XrandrState now = ReadXrandr(server);
    ASSERT_NE(now.Current(), nullptr);
    EXPECT_EQ(now.Current()->id, startId);
    EXPECT_EQ(ReadScreen(server), startScreen);
}

TEST_F(RandrModesTest, AskingForTheModeInForceSucceedsWithoutAChange)
{
    auto display = OpenOrFail(server);
    ASSERT_TRUE(display);
    EXPECT_TRUE(SetDisplayMode(*display, 1024, 768, 75, SavedMode));
    const test::XrandrState now = ReadXrandr(server);
    ASSERT_NE(now.Current(), nullptr);
    EXPECT_EQ(now.Current()->id, startId);
}

// Xvfb offers its one screen size and nothing else: it reads as a display without 800x600, and a
// switch is refused without harm.
TEST(RandrModesOnXvfb, HasNo800x600AndRefusesTheSwitch)
{
    const char* name = std::getenv("DISPLAY");
    const char* dummy = std::getenv("FISHSAVER_XORG_DISPLAY");
    // The pointer is tested before it is read. A DISPLAY that names the dummy server must be
    // skipped too, as that one does offer 800x600.
    if (!name || !*name || (dummy && std::string(name) == dummy))
        GTEST_SKIP() << "DISPLAY is not an Xvfb server";
    auto display = RandrModes::Open(name);
    ASSERT_NE(display, nullptr);
    const test::ScreenFacts screen = ReadScreen(name);

    EXPECT_EQ(HighestRefreshRate(*display, 800, 600), std::nullopt);
    // A rate of 0 means the size exists but its rate is unknown; a missing size gives nullopt, as
    // above.
    EXPECT_EQ(HighestRefreshRate(*display, screen.width, screen.height), 0u)
        << "the one mode has no timings, so its rate reads as 0";
    Displaymodetype SavedMode;
    EXPECT_FALSE(SetDisplayMode(*display, 800, 600, 85, SavedMode));
    EXPECT_EQ(SavedMode, (Displaymodetype{screen.width, screen.height, 0}));
    EXPECT_EQ(ReadScreen(name), screen);
}

TEST(RandrModesOpen, AnUnreachableDisplayGivesNoBackend)
{
    EXPECT_EQ(RandrModes::Open(":4095"), nullptr);
}

}
}
