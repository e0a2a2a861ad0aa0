// SPDX-License-Identifier: MIT
#include "win32/saver/AppMessage.h"

#include <gtest/gtest.h>

namespace fish::win32 {
namespace {

LPARAM At(int x, int y)
{
    // The casts keep the low 16 bits, as in a real mouse message, so -1 is packed as 65535.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Whether the message ends a run whose pointer was at `start` when the saver showed.
bool Ends(UINT message, WPARAM wParam, LPARAM lParam, POINT start, POINT origin = {0, 0})
{
    InputRule rule;
    // The starting point is in screen coordinates, while lParam holds client coordinates; `origin`
    // is what joins the two.
    rule.Start(ScreenPoint{start.x, start.y});
    const bool ends = AppMessage(rule, message, wParam, lParam, origin);
    EXPECT_EQ(rule.Ended(), ends) << "the rule holds what AppMessage says";
    return ends;
}

TEST(AppMessageTest, TheInputThatEndsTheSaver)
{
    const POINT start{400, 300};
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool ends;
        const char* what;
    };
    // The pointer may stray up to 5 pixels on either axis, and 6 on one axis alone is enough to
    // end the run. Losing activation ends it while gaining it does not, so the saver's own start
    // cannot stop it.
    const Case cases[] = {
        {WM_MOUSEMOVE, 0, At(400, 300), false, "the pointer where it was"},
        {WM_MOUSEMOVE, 0, At(405, 305), false, "5 pixels right and down"},
        {WM_MOUSEMOVE, 0, At(395, 295), false, "5 pixels left and up"},
        {WM_MOUSEMOVE, 0, At(406, 300), true, "6 pixels right"},
        {WM_MOUSEMOVE, 0, At(400, 294), true, "6 pixels up"},
        {WM_MOUSEMOVE, 0, At(-1, 300), true, "a coordinate read as unsigned: 65535"},
        {WM_KEYDOWN, VK_SPACE, 0, true, "a key"},
        {WM_SYSKEYDOWN, VK_MENU, 0, false, "the system key"},
        {WM_LBUTTONDOWN, MK_LBUTTON, At(400, 300), false, "a click without moving"},
        {WM_RBUTTONUP, 0, At(400, 300), false, "a button let go"},
        {WM_ACTIVATE, WA_INACTIVE, 0, true, "the saver deactivated"},
        {WM_ACTIVATE, WA_ACTIVE, 0, false, "the saver's own activation"},
        {WM_ACTIVATEAPP, FALSE, 0, true, "another program activated"},
        {WM_ACTIVATEAPP, TRUE, 0, false, "this program activated"},
        {WM_NCACTIVATE, FALSE, 0, true, "the caption shown inactive"},
        {WM_NCACTIVATE, TRUE, 0, false, "the caption shown active"},
        {WM_TIMER, 1, 0, false, "anything else"},
    };
    // Ends builds a new rule for each case, so a case that ended the saver has no effect on the
    // next.
    for (const Case& c : cases)
        EXPECT_EQ(Ends(c.message, c.wParam, c.lParam, start), c.ends) << c.what;
}

TEST(AppMessageTest, AMoveOverAnotherMonitorsWindowCountsInScreenCoordinates)
{
    // The second monitor's window starts at x = 1024: its client point 0 is screen point 1024.
    const POINT second{1024, 0};
    // Client 2 on this window is screen 1026, within 5 of the start at 1024. Compared without the
    // origin, it would look like a move of 1022 pixels.
    EXPECT_FALSE(Ends(WM_MOUSEMOVE, 0, At(2, 300), POINT{1024, 300}, second))
        << "2 pixels right of where the pointer was, on the second monitor";
    // Here the client point equals the starting point in numbers, so ignoring the origin would
    // hide a real move of 1024 pixels.
    EXPECT_TRUE(Ends(WM_MOUSEMOVE, 0, At(400, 300), POINT{400, 300}, second))
        << "client 400 there is screen 1424";
}

}
}
