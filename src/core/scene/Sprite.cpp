// SPDX-License-Identifier: MIT
#include "core/scene/Sprite.h"

#include <cmath>

namespace fish {

namespace {

// 0.2 with a 64-bit significand: 0xCCCCCCCCCCCCCCCD x 2^-66 (the bits of 0.2 go on 0xCCC..., and
// what lies beyond the 64th bit is 0.8 of a unit, so it rounds up).
constexpr std::uint64_t kStepSignificand = 0xCCCCCCCCCCCCCCCDull;
constexpr int kStepExponent = -66;

// A positive number as significand x 2^exponent with the significand's top bit at bit 63.
struct Extended {
    std::uint64_t significand;
    int exponent;
};

Extended FromDouble(double value)
{
    int e = 0;
    const double fraction = std::frexp(value, &e); // value = fraction x 2^e, fraction in [0.5, 1)
    const auto m = std::uint64_t(std::ldexp(fraction, 64)); // exact: 53 bits moved to the top
    return {m, e - 64};
}

// Rounds a 128-bit significand (hi:lo, top bit set) plus a sticky bit to 64 bits, to nearest,
// ties to even.
Extended RoundTo64(std::uint64_t hi, std::uint64_t lo, bool sticky, int exponent)
{
    constexpr std::uint64_t half = 1ull << 63;
    const bool up = lo > half || (lo == half && (sticky || (hi & 1)));
    if (up && ++hi == 0)
        return {half, exponent + 65};
    return {hi, exponent + 64};
}

// The sum of two positive extended numbers, rounded to a 64-bit significand.
Extended Add(Extended a, Extended b)
{
    if (a.exponent < b.exponent)
        std::swap(a, b);
    const int shift = a.exponent - b.exponent;
    // a's significand sits in the upper word; b is shifted right by `shift` below it.
    std::uint64_t bHi = 0;
    std::uint64_t bLo = 0;
    bool sticky = false;
    if (shift == 0) {
        bHi = b.significand;
    } else if (shift < 64) {
        bHi = b.significand >> shift;
        bLo = b.significand << (64 - shift);
    } else if (shift == 64) {
        bLo = b.significand;
    } else if (shift < 128) {
        bLo = b.significand >> (shift - 64);
        sticky = (b.significand << (128 - shift)) != 0;
    } else {
        sticky = b.significand != 0;
    }
    std::uint64_t lo = bLo;
    std::uint64_t hi = a.significand + bHi;
    int exponent = a.exponent - 64;
    if (hi < a.significand) {
        // Carry out of bit 127: shift everything right by one, keeping the lost bit as sticky.
        sticky = sticky || (lo & 1);
        lo = (lo >> 1) | (hi << 63);
        hi = (hi >> 1) | (1ull << 63);
        ++exponent;
    }
    return RoundTo64(hi, lo, sticky, exponent);
}

// Rounds a 64-bit significand to double's 53 bits, to nearest, ties to even.
double ToDouble(Extended x)
{
    std::uint64_t top = x.significand >> 11;
    const std::uint64_t rest = x.significand & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (top & 1)))
        ++top; // 2^53 after a carry is still exact as a double
    return std::ldexp(double(top), x.exponent + 11);
}

}

double AddFishStep(double frame)
{
    const Extended step{kStepSignificand, kStepExponent};
    if (frame == 0)
        return ToDouble(step);
    return ToDouble(Add(FromDouble(frame), step));
}

}
