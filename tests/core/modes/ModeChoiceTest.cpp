// SPDX-License-Identifier: MIT
#include "core/modes/ModeChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish {
namespace {

// A display that behaves like the platform: it lists its modes by number, and a request keeps
// every field outside its mask (the colour depth above all) at the value in force, then succeeds
// only when the resulting mode is one of those listed.
class FakeDisplay final : public ModeBackend {
public:
    // The mode in force need not be among those listed; several tests start from one that is not.
    FakeDisplay(std::vector<ModeDescription> listed, ModeDescription inForce)
        : modes(std::move(listed))
        , current(inForce)
    {}

    std::vector<ModeDescription> modes;
    ModeDescription current;
    // The default lies beyond any list used here, so normally only the end of the list stops the
    // numbering. Setting it makes a gap in the middle.
    std::uint32_t missingNumber = ~0u; // a number the display says it has no mode for
    std::vector<ModeRequest> requests;
    // Holds the order of calls across all three methods, while requests keeps the full content of
    // the change requests alone.
    std::vector<std::string> calls;

    std::optional<ModeDescription> DescribeMode(std::uint32_t number) override
    {
        calls.push_back("describe " + std::to_string(number));
        if (number == missingNumber || number >= modes.size())
            return std::nullopt;
        return modes[number];
    }

    Displaymodetype CurrentMode() override
    {
        calls.push_back("current");
        // The colour depth is not part of this record, so a mode restored from it relies on the
        // depth in force having stayed the same.
        return {static_cast<std::int32_t>(current.Width), static_cast<std::int32_t>(current.Height),
                static_cast<std::int32_t>(current.Frequency)};
    }

    bool ChangeMode(const ModeRequest& request) override
    {
        calls.push_back("change");
        requests.push_back(request);
        // Starting from the mode in force is what keeps the unmasked fields. With 1024x768 at 16
        // bits and 70 Hz in force, a request for 800x600 at 85 Hz without the depth bit becomes
        // 800x600 at 16 bits and 85 Hz.
        ModeDescription wanted = current;
        if (request.Fields & ModeField::PelsWidth)
            wanted.Width = request.Mode.Width;
        if (request.Fields & ModeField::PelsHeight)
            wanted.Height = request.Mode.Height;
        if (request.Fields & ModeField::BitsPerPel)
            wanted.BitsPerPel = request.Mode.BitsPerPel;
        if (request.Fields & ModeField::DisplayFrequency)
            wanted.Frequency = request.Mode.Frequency;
        // The merged mode has to equal a listed one in all four fields, depth included. Without a
        // match the mode in force is left untouched.
        for (const ModeDescription& mode : modes) {
            if (mode == wanted) {
                current = wanted;
                return true;
            }
        }
        return false;
    }
};

// The arguments come as width, height, rate, depth, while the description itself stores the depth
// before the rate; the depth comes last here so that it can be left out.
ModeDescription Mode(std::uint32_t width, std::uint32_t height, std::uint32_t frequency,
                     std::uint32_t depth = 32)
{
    return {width, height, depth, frequency};
}

class DisplayModeTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test, so no record carries over from one to the next.
    Displaymodetype SavedMode; // the run's record of the mode to come back to
};

TEST_F(DisplayModeTest, HighestRefreshRateAmongModesOfExactlyThatSize)
{
    struct Case {
        const char* what;
        std::vector<ModeDescription> modes;
        std::optional<std::uint32_t> expected;
    };
    // An expected 0 and an expected nullopt differ: 0 means a mode of that size was found whose
    // rate is 0, nullopt that no mode has that size. In the unsigned row 0x80000000 must win over
    // 120; compared as signed 32-bit numbers it would be negative and lose.
    const std::vector<Case> cases = {
        {"several rates",
         {Mode(1024, 768, 120), Mode(800, 600, 60), Mode(800, 600, 75), Mode(800, 600, 100),
          Mode(800, 600, 85), Mode(640, 480, 160)},
         100},
        {"60 Hz only", {Mode(1024, 768, 85), Mode(800, 600, 60)}, 60},
        {"a rate at another depth counts", {Mode(800, 600, 60, 16), Mode(800, 600, 85, 32)}, 85},
        {"a rate at several depths",
         {Mode(800, 600, 72, 8), Mode(800, 600, 72, 16), Mode(800, 600, 72, 32)},
         72},
        {"only rate-0 modes", {Mode(1024, 768, 60), Mode(800, 600, 0), Mode(800, 600, 0, 16)}, 0},
        {"rates compared unsigned",
         {Mode(800, 600, 85), Mode(800, 600, 0x80000000u), Mode(800, 600, 120)},
         0x80000000u},
        {"120 beats 85", {Mode(800, 600, 85), Mode(800, 600, 120)}, 120},
        {"no 800x600", {Mode(640, 480, 60), Mode(1024, 768, 75)}, std::nullopt},
        {"near sizes do not count",
         {Mode(800, 601, 90), Mode(801, 600, 90), Mode(600, 800, 90)},
         std::nullopt},
        {"no modes at all", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        FakeDisplay display(c.modes, Mode(1024, 768, 60));
        EXPECT_EQ(HighestRefreshRate(display, 800, 600), c.expected) << c.what;
        EXPECT_TRUE(display.requests.empty()) << c.what << ": choosing a rate must not switch";
    }
}

TEST_F(DisplayModeTest, TheListEndsAtTheFirstNumberWithoutAMode)
{
    // Number 3 would offer 85 Hz, but number 2 answers with no mode, so the search ends with the
    // 72 Hz of number 1. The 0x0 entry only fills the gap's place and is never handed out.
    FakeDisplay display({Mode(800, 600, 60), Mode(800, 600, 72), Mode(0, 0, 0), Mode(800, 600, 85)},
                        Mode(800, 600, 60));
    display.missingNumber = 2;
    EXPECT_EQ(HighestRefreshRate(display, 800, 600), 72u);
    EXPECT_EQ(display.calls.back(), "describe 2") << "nothing is asked after the first gap";
}

TEST_F(DisplayModeTest, SwitchRecordsTheModeInForceAndChangesOnlySizeAndRate)
{
    FakeDisplay display({Mode(1024, 768, 75, 24), Mode(1024, 768, 60, 24), Mode(800, 600, 85, 24),
                         Mode(800, 600, 60, 24)},
                        Mode(1024, 768, 75, 24));

    EXPECT_TRUE(SetDisplayMode(display, 800, 600, 85, SavedMode));

    EXPECT_EQ(SavedMode, (Displaymodetype{1024, 768, 75}));
    EXPECT_EQ(display.current, Mode(800, 600, 85, 24));
    ASSERT_EQ(display.requests.size(), 1u);
    // The mask names width, height and rate but not the depth, which leaves the display at the 24
    // bits in force.
    EXPECT_EQ(display.requests[0].Fields, 0x580000u);
    EXPECT_EQ(display.requests[0].Mode, Mode(800, 600, 85, 24))
        << "the request is mode 0's description with the three fields replaced";
    // The mode in force has to be read before the change; read afterwards, the record would hold
    // the new mode and the way back would be lost.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"describe 0", "current", "change"}));
}

TEST_F(DisplayModeTest, SwitchingBackToSavedModeOverwritesItWithTheSaverMode)
{
    FakeDisplay display({Mode(1024, 768, 75), Mode(1024, 768, 60), Mode(800, 600, 85)},
                        Mode(1024, 768, 75));
    ASSERT_TRUE(SetDisplayMode(display, 800, 600, 85, SavedMode));
    ASSERT_EQ(SavedMode, (Displaymodetype{1024, 768, 75}));

    // SavedMode supplies the values to switch to and is also the record to be overwritten. The
    // record takes 800x600 at 85 Hz before the change is made, and the switch must still go to the
    // 1024x768 at 75 Hz it held when the call was made.
    EXPECT_TRUE(
        SetDisplayMode(display, SavedMode.Width, SavedMode.Height, SavedMode.Frequency, SavedMode));

    EXPECT_EQ(display.current, Mode(1024, 768, 75)) << "switched to the values passed in";
    EXPECT_EQ(SavedMode, (Displaymodetype{800, 600, 85}));
}

TEST_F(DisplayModeTest, RateOnlyAtAnotherDepthIsChosenButTheSwitchIsRefused)
{
    const ModeDescription inForce = Mode(1024, 768, 70, 16);
    FakeDisplay display({inForce, Mode(800, 600, 60, 16), Mode(800, 600, 85, 32)}, inForce);

    // The choice looks at size and rate only, so it finds the 85 Hz that exists at 32 bits alone,
    // although the display runs at 16.
    const std::optional<std::uint32_t> rate = HighestRefreshRate(display, 800, 600);
    ASSERT_EQ(rate, 85u);
    // The request leaves the depth alone, so it amounts to 800x600 at 16 bits and 85 Hz, which is
    // not listed, and the display refuses it.
    EXPECT_FALSE(SetDisplayMode(display, 800, 600, static_cast<std::int32_t>(*rate), SavedMode));

    EXPECT_EQ(display.current, inForce) << "the display stays as it was, depth included";
    EXPECT_EQ(SavedMode, (Displaymodetype{1024, 768, 70}));
    ASSERT_EQ(display.requests.size(), 1u);
    EXPECT_EQ(display.requests[0].Fields & ModeField::BitsPerPel, 0u);

    // The switch back at the end asks for the mode in force again, which the display grants.
    EXPECT_TRUE(
        SetDisplayMode(display, SavedMode.Width, SavedMode.Height, SavedMode.Frequency, SavedMode));
    EXPECT_EQ(display.current, inForce);
    // The refused switch left the display where it was, so this second call records the same mode
    // that it asks for.
    EXPECT_EQ(SavedMode, (Displaymodetype{1024, 768, 70}));
}

TEST_F(DisplayModeTest, RateZeroIsRequestedAsIs)
{
    FakeDisplay display({Mode(1024, 768, 60), Mode(800, 600, 0)}, Mode(1024, 768, 60));
    const std::optional<std::uint32_t> rate = HighestRefreshRate(display, 800, 600);
    // The optional is tested for holding a value, not for its value: a rate of 0 is a valid find
    // and has to reach the request unchanged.
    ASSERT_TRUE(rate.has_value());
    EXPECT_TRUE(SetDisplayMode(display, 800, 600, static_cast<std::int32_t>(*rate), SavedMode));
    ASSERT_EQ(display.requests.size(), 1u);
    EXPECT_EQ(display.requests[0].Mode.Frequency, 0u);
    EXPECT_EQ(display.current, Mode(800, 600, 0));
}

TEST_F(DisplayModeTest, WithoutModeZeroTheModeInForceIsRecordedAndNothingIsRequested)
{
    FakeDisplay display({}, Mode(1280, 1024, 60));
    // Values no display here uses, so the check below proves that the record was written and not
    // merely left alone.
    SavedMode = {1, 2, 3};

    EXPECT_FALSE(SetDisplayMode(display, 800, 600, 85, SavedMode));

    EXPECT_EQ(SavedMode, (Displaymodetype{1280, 1024, 60}));
    // Mode 0's description is the base of each request, so without it there is nothing to send,
    // and the call fails after the record is made.
    EXPECT_TRUE(display.requests.empty());
    EXPECT_EQ(display.current, Mode(1280, 1024, 60));
}

TEST_F(DisplayModeTest, ARefusedSwitchStillRecordsTheModeInForce)
{
    FakeDisplay display({Mode(1024, 768, 60), Mode(800, 600, 60)}, Mode(1024, 768, 60));
    SavedMode = {1, 2, 3};
    // The size is listed, but only at 60 Hz; the 100 Hz asked for is passed on as it is and
    // refused, with no fallback to a listed rate.
    EXPECT_FALSE(SetDisplayMode(display, 800, 600, 100, SavedMode));
    EXPECT_EQ(SavedMode, (Displaymodetype{1024, 768, 60}));
    EXPECT_EQ(display.current, Mode(1024, 768, 60));
}

}
}
