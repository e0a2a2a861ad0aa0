// SPDX-License-Identifier: MIT
#include "x11/modes/CrtcSnapshot.h"

#include <charconv>
#include <limits>

namespace fish::x11 {

namespace {

// Turns a CRTC snapshot into six decimal strings and back, in the same order both ways: CRTC,
// mode, pixel size, millimetre size. Parsing accepts a string only when the whole of it is one
// number that fits its field, so "12x", " 12" and "+12" all fail.
template <typename Number> bool ParseNumber(const std::string& text, Number& into)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, into);
    return !text.empty() && error == std::errc() && stop == end;
}

}

std::vector<std::string> SnapshotArguments(const CrtcSnapshot& snapshot)
{
    return {std::to_string(snapshot.crtc),          std::to_string(snapshot.mode),
            std::to_string(snapshot.screenWidth),   std::to_string(snapshot.screenHeight),
            std::to_string(snapshot.screenWidthMm), std::to_string(snapshot.screenHeightMm)};
}

std::optional<CrtcSnapshot> ParseSnapshotArguments(const std::vector<std::string>& arguments)
{
    CrtcSnapshot s;
    if (arguments.size() != 6 || !ParseNumber(arguments[0], s.crtc) ||
        !ParseNumber(arguments[1], s.mode) || !ParseNumber(arguments[2], s.screenWidth) ||
        !ParseNumber(arguments[3], s.screenHeight) || !ParseNumber(arguments[4], s.screenWidthMm) ||
        !ParseNumber(arguments[5], s.screenHeightMm))
        return std::nullopt;
    // Zero is no valid id and a screen needs a positive pixel size; a millimetre size of 0 passes,
    // a negative one does not.
    if (s.crtc == 0 || s.mode == 0 || s.screenWidth <= 0 || s.screenHeight <= 0 ||
        s.screenWidthMm < 0 || s.screenHeightMm < 0)
        return std::nullopt;
    return s;
}

}
