// SPDX-License-Identifier: MIT
#include "core/hosts/HostTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fish {
namespace {

// Reads command lines with ReadCommandLine, hands the request to ChooseHostWindow together with
// the variable's text and a root window, and checks which window comes out. --window asks for an
// own window whatever the variable says, --window-id names one directly, and --root takes the
// variable, or the root window if that is unset or empty. Text that is no 32-bit id is an error
// and does not fall back to the root. kRoot differs from the ids in the table, so a fallback
// cannot pass for a parsed value.
constexpr unsigned long kRoot = 0x2A1;

// window counts only where ok is true and own is false; the other rows hold 0 there.
struct Case {
    std::vector<std::string> arguments;
    const char* variable; // XSCREENSAVER_WINDOW, null when not set
    bool ok;
    bool own;
    unsigned long window;
};

TEST(HostTarget, ChoosesTheWindowTheHostNames)
{
    const std::vector<Case> cases = {
        {{"--root"}, nullptr, true, false, kRoot},
        {{"-root"}, nullptr, true, false, kRoot},
        {{"--root"}, "", true, false, kRoot},
        {{"--root"}, "0x400007", true, false, 0x400007},
        {{"--root"}, "0X400007", true, false, 0x400007},
        {{"--root"}, "4194311", true, false, 4194311},
        {{"--root"}, "0xffffffff", true, false, 0xFFFFFFFF},
        {{"--root"}, "window", false, false, 0},
        {{"--root"}, "0x100000000", false, false, 0},
        {{"--root"}, "-5", false, false, 0},
        {{"--root"}, "0x40 ", false, false, 0},
        {{"--window-id", "0x2600003"}, nullptr, true, false, 0x2600003},
        {{"-window-id", "39845891"}, "0x400007", true, false, 39845891},
        // The host's settings dialog passes both; the last one counts.
        {{"--root", "--window-id", "77"}, "0x400007", true, false, 77},
        {{"--window-id", "77", "--root"}, "0x400007", true, false, 0x400007},
        {{"--window-id", "0x100000000"}, nullptr, false, false, 0},
        {{"--window"}, "0x400007", true, true, 0},
        {{"-window"}, nullptr, true, true, 0},
    };
    for (const Case& c : cases) {
        const LaunchRequest request = ReadCommandLine(c.arguments);
        ASSERT_EQ(request.road, Road::HostModule) << c.arguments[0];
        const auto choice = ChooseHostWindow(request, c.variable, kRoot);
        const std::string what =
            c.arguments[0] + (c.variable ? std::string(" with ") + c.variable : "");
        // Has to stop the test on a mismatch, because the lines below read the choice through its
        // arrow.
        ASSERT_EQ(choice.Ok(), c.ok) << what;
        if (!c.ok) {
            EXPECT_FALSE(choice.Error().empty()) << what;
            continue;
        }
        EXPECT_EQ(choice->ownWindow, c.own) << what;
        if (!c.own) {
            EXPECT_EQ(choice->window, c.window) << what;
        }
    }
}

TEST(HostTarget, NamesTheBadValueInItsMessage)
{
    const auto choice = ChooseHostWindow(ReadCommandLine({"--root"}), "garbage", kRoot);
    EXPECT_FALSE(choice);
    EXPECT_EQ(choice.Error(), "XSCREENSAVER_WINDOW is not a window id: \"garbage\"");
}

}
}
