// SPDX-License-Identifier: MIT
#include "core/saver/InputRule.h"

namespace fish {

namespace {
std::int64_t Distance(std::int64_t a, std::int64_t b)
{
    return a > b ? a - b : b - a;
}
}

bool PointerStrayed(ScreenPoint start, ScreenPoint at)
{
    return Distance(at.X, start.X) > kPointerSlack || Distance(at.Y, start.Y) > kPointerSlack;
}

bool EndsRun(const SaverInput& input, ScreenPoint start)
{
    switch (input.Kind) {
    case InputKind::PointerMove:
        return PointerStrayed(start, input.At);
    case InputKind::KeyPress:
    case InputKind::Deactivation:
        return true;
    case InputKind::Other:
        return false;
    }
    return false;
}

}
