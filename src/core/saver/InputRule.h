// SPDX-License-Identifier: MIT
#pragma once

// The input that ends a saver run, the same for every platform. Each shell turns its system's
// events into SaverInput and asks EndsRun:
//   - a key pressed (the system key that only opens menus does not count);
//   - the pointer more than kPointerSlack pixels away from where it was when the saver appeared,
//     along either axis (both tests strict: 5 pixels right and 5 down leave the saver running);
//   - the saver losing activation to another window or program.
// Mouse clicks without movement and everything else let it run. Once a run has seen such input
// it ends; nothing takes that back.

#include <cstdint>

namespace fish {

// How far the pointer may stray, per axis, before the saver ends.
inline constexpr std::int32_t kPointerSlack = 5;

struct ScreenPoint {
    std::int64_t X = 0; // screen pixels; wide enough for any platform's coordinates
    std::int64_t Y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

enum class InputKind {
    PointerMove,  // the pointer is now at At
    KeyPress,     // a key went down
    Deactivation, // the saver lost activation
    Other,        // clicks, the system key, window news: no effect
};

struct SaverInput {
    InputKind Kind = InputKind::Other;
    ScreenPoint At; // for PointerMove: where the pointer is, in screen pixels
};

// Whether the pointer at `at` has strayed from `start` by more than the slack.
bool PointerStrayed(ScreenPoint start, ScreenPoint at);

// Whether this input ends the run; start is the pointer when the saver was shown.
bool EndsRun(const SaverInput& input, ScreenPoint start);

}
