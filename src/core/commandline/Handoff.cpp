// SPDX-License-Identifier: MIT
#include "core/commandline/Handoff.h"

#include <charconv>

namespace fish {

// Writes a window id as decimal text and reads it back; only a complete number counts, so "12x" or
// one beyond 64 bits gives nothing.
std::string SketchShownValue(std::uint64_t window)
{
    return std::to_string(window);
}

std::optional<std::uint64_t> ReadSketchShown(std::string_view value)
{
    std::uint64_t window = 0;
    const char* end = value.data() + value.size();
    const auto [stop, error] = std::from_chars(value.data(), end, window);
    if (value.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return window;
}

}
