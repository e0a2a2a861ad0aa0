// SPDX-License-Identifier: MIT
#include "win32/saver/AppMessage.h"

#include <cstdint>

namespace fish::win32 {

// Sorts a window message into the kinds of input the run's rule knows, and hands the result to
// that rule, whose answer is returned unchanged. Nothing is remembered between messages here.
SaverInput SaverInputOf(UINT message, WPARAM wParam, LPARAM lParam, POINT origin)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        const auto x = static_cast<std::uint16_t>(lParam & 0xFFFF);
        const auto y = static_cast<std::uint16_t>((lParam >> 16) & 0xFFFF);
        // Widened to 64 bits before adding: lParam 0x00320064 with origin (1920, 0) gives (2020,
        // 50).
        return {InputKind::PointerMove, {std::int64_t(origin.x) + x, std::int64_t(origin.y) + y}};
    }
    case WM_KEYDOWN:
        return {InputKind::KeyPress, {}};
    case WM_ACTIVATE:
        return {LOWORD(wParam) == WA_INACTIVE ? InputKind::Deactivation : InputKind::Other, {}};
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        return {wParam == 0 ? InputKind::Deactivation : InputKind::Other, {}};
    default:
        return {};
    }
}

bool AppMessage(InputRule& rule, UINT message, WPARAM wParam, LPARAM lParam, POINT origin)
{
    return rule.Take(SaverInputOf(message, wParam, lParam, origin));
}

}
