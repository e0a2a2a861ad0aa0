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
    case InputKind::Touch:
    case InputKind::Deactivation:
        return true;
    case InputKind::PointerEnter:
    case InputKind::Other:
        return false;
    }
    return false;
}

void InputRule::Start(std::optional<ScreenPoint> pointer)
{
    start_.reset();
    entered_.reset();
    if (pointer)
        start_ = Place{0, *pointer};
}

bool InputRule::Take(const SaverInput& input)
{
    if (ended_)
        return true;
    if (held_)
        return false;
    if (input.Kind == InputKind::PointerEnter) {
        if (!start_)
            entered_ = Place{input.Surface, input.At};
        return false;
    }
    if (input.Kind == InputKind::PointerMove && !start_) {
        // The first move: the enter before it was a real place when the move lies within the
        // slack of it; otherwise this move is the first place known.
        if (entered_ && entered_->surface == input.Surface &&
            !PointerStrayed(entered_->at, input.At))
            start_ = entered_;
        else
            start_ = Place{input.Surface, input.At};
        entered_.reset();
        return false;
    }
    if (input.Kind == InputKind::PointerMove && input.Surface != start_->surface)
        ended_ = true; // onto another surface: further than any slack
    else
        ended_ = EndsRun(input, start_ ? start_->at : ScreenPoint{});
    return ended_;
}

std::optional<ScreenPoint> InputRule::StartPoint() const
{
    if (!start_)
        return std::nullopt;
    return start_->at;
}

}
