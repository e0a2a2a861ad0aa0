// SPDX-License-Identifier: MIT
#include "core/loop/ScreenPower.h"

namespace fish {

bool ScreenPower::Lit(Clock::time_point now)
{
    if (!source_)
        return true;
    // Without asked_, a first call less than kAskEvery after the clock's epoch would return lit_
    // with no level read.
    if (asked_ && now - askedAt_ < kAskEvery)
        return lit_;
    asked_ = true;
    askedAt_ = now;
    const std::optional<PowerLevel> level = source_->Level();
    lit_ = !level || *level == PowerLevel::On;
    return lit_;
}

}
