// SPDX-License-Identifier: MIT
#include "win32/saver/AppMessage.h"

#include <cstdint>
#include <cstdlib>

namespace fish::win32 {

bool AppMessage(UINT message, WPARAM wParam, LPARAM lParam, POINT StartPos)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        const long x = static_cast<long>(static_cast<std::uint16_t>(lParam & 0xFFFF));
        const long y = static_cast<long>(static_cast<std::uint16_t>((lParam >> 16) & 0xFFFF));
        return std::labs(x - StartPos.x) > 5 || std::labs(y - StartPos.y) > 5;
    }
    case WM_KEYDOWN:
        return true;
    case WM_ACTIVATE:
        return LOWORD(wParam) == WA_INACTIVE;
    case WM_ACTIVATEAPP:
    case WM_NCACTIVATE:
        return wParam == 0;
    default:
        return false;
    }
}

}
