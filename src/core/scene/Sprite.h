// SPDX-License-Identifier: MIT
#pragma once

// One moving picture of the scene, and the arithmetic of its animation counter.

#include <cstdint>

namespace fish {

// Motion codes read by the fish step and the submarine/diver step. The same number means
// different motions in the two steps.
namespace Motion {
inline constexpr std::int32_t Right = 0;     // fish: right by s
inline constexpr std::int32_t Left = 1;      // fish: left by s
inline constexpr std::int32_t Down = 2;      // fish: down by s, one column on at each restart
inline constexpr std::int32_t DownLeft = 3;  // fish: down and left by s
inline constexpr std::int32_t UpRight = 4;   // fish: up and right by s
inline constexpr std::int32_t Submarine = 4; // submarine: left by 4 x speed
inline constexpr std::int32_t Diver = 5;     // diver: right by 2 x speed, down by 4 x speed
}

struct Spritetype {
    std::int32_t X = 0;    // left edge, scene pixels
    std::int32_t Y = 0;    // top edge, scene pixels
    double Frame = 0;      // animation counter; the image shown is this truncated toward zero
    std::int32_t Kind = 0; // motion code

    bool operator==(const Spritetype&) const = default;
};

// Frame + 0.2 as the fish animation needs it: 0.2 taken to a 64-bit significand, the sum formed
// with a 64-bit significand and then rounded to double, each time to nearest with ties to even.
// The fish image sequences depend on these roundings (plain double arithmetic shows image 0 one
// step less), so they are done in integer arithmetic here and come out the same on every
// platform and compiler. Defined for finite Frame >= 0.
double AddFishStep(double frame);

}
