// SPDX-License-Identifier: MIT
#include "core/scene/SceneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace fish {

namespace {

// floor(a / b) for b > 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    // Division truncates toward zero, so a negative quotient with a remainder is one too high: -7
    // / 4 gives -1 and is lowered to -2.
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// n x num / den, rounded to the nearest, for positive num and den.
std::int32_t RoundScaled(std::int64_t n, std::int64_t num, std::int64_t den)
{
    // Doubling both sides adds the half without fractions. Halves go up even below zero: -3 at
    // scale 1/2 is FloorDiv(-4, 4) = -1.
    return std::int32_t(FloorDiv(2 * n * num + den, 2 * den));
}

}

SceneGeometry SceneGeometry::Unscaled(std::int32_t width, std::int32_t height)
{
    return {width, height, width, height, 1, 1};
}

std::int32_t SceneGeometry::ToWindow(std::int32_t v) const
{
    if (Unit())
        return v;
    return RoundScaled(v, ScaleNum, ScaleDen);
}

std::int32_t SceneGeometry::ToWindowBetween(std::int32_t to, std::int32_t motion,
                                            double between) const
{
    // The negated test also sends a NaN here, so it never reaches the arithmetic below.
    if (motion == 0 || !(between < 1.0))
        return ToWindow(to);
    const double back = 1.0 - std::max(between, 0.0);
    const double at = double(to) - back * double(motion);
    // Same rounding as RoundScaled. With to 100, motion 4, between 0.25 and scale 3/2, the
    // position is 97, then 145.5, drawn at 146.
    const double window = std::floor(at * double(ScaleNum) / double(ScaleDen) + 0.5);
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Clamped first, since converting a double outside the integer's range is undefined.
    return std::int32_t(std::clamp(window, lowest, highest));
}

std::int32_t SceneGeometry::LengthToWindow(std::int32_t v) const
{
    if (v <= 0)
        return 0;
    return std::max(ToWindow(v), 1);
}

std::int32_t SceneGeometry::ToDesignCeil(std::int32_t v) const
{
    if (Unit())
        return v;
    // The ceiling is the negated floor of the negated value: 100 at scale 3/2 is -FloorDiv(-200,
    // 3) = 67. Widening before the minus keeps the lowest 32-bit value from overflowing.
    return std::int32_t(-FloorDiv(-std::int64_t(v) * ScaleDen, ScaleNum));
}

SceneGeometry FitScene(std::int32_t windowWidth, std::int32_t windowHeight)
{
    SceneGeometry g;
    // Sides of at least 1 keep the divisors below from being zero.
    g.WindowWidth = std::clamp(windowWidth, 1, kMaxWindowSide);
    g.WindowHeight = std::clamp(windowHeight, 1, kMaxWindowSide);
    // The window's shape at 600 design pixels high, compared without rounding: is it at least
    // kMinSceneWidth wide?
    if (std::int64_t(g.WindowWidth) * kDesignHeight >=
        std::int64_t(kMinSceneWidth) * g.WindowHeight) {
        g.Height = kDesignHeight;
        g.Width = RoundScaled(g.WindowWidth, kDesignHeight, g.WindowHeight);
        g.ScaleNum = g.WindowHeight;
        g.ScaleDen = kDesignHeight;
    } else {
        g.Width = kMinSceneWidth;
        g.Height = RoundScaled(g.WindowHeight, kMinSceneWidth, g.WindowWidth);
        g.ScaleNum = g.WindowWidth;
        g.ScaleDen = kMinSceneWidth;
    }
    // Lowest terms let equal scales compare equal field by field: an 800 x 600 window gives 1/1,
    // as Unscaled does, not 600/600.
    const std::int32_t common = std::gcd(g.ScaleNum, g.ScaleDen);
    g.ScaleNum /= common;
    g.ScaleDen /= common;
    return g;
}

}
