// SPDX-License-Identifier: MIT
#pragma once

// Comparing two pictures pixel for pixel, with a readable word on where they part.

#include "core/picture/Bitmap.h"

#include <cstddef>
#include <cstring>
#include <string>

namespace fish::test {

inline bool SamePixels(const Bitmap& a, const Bitmap& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::memcmp(a.Pixels(), b.Pixels(),
                       std::size_t(a.Width()) * std::size_t(a.Height()) * sizeof(Pixel)) == 0;
}

// The first pixel where two pictures differ, for a failure's message.
inline std::string FirstDifference(const Bitmap& a, const Bitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes differ";
    for (std::int32_t y = 0; y < a.Height(); ++y)
        for (std::int32_t x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y);
    return "none";
}

}
