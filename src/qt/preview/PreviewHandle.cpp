// SPDX-License-Identifier: MIT
#include "qt/preview/PreviewHandle.h"

#include <charconv>

namespace fish {

// Reads a window number as 32 bits, hexadecimal behind its prefix and signed decimal otherwise,
// and gives nothing unless the whole text is used up.
std::optional<std::uint32_t> ReadPreviewHandle(std::string_view text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // A bare "0x" goes to the decimal branch, which stops at the "x" and refuses it.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t value = 0;
        first += 2;
        if (last - first > 8 || *first == '+' || *first == '-')
            return std::nullopt;
        auto [end, error] = std::from_chars(first, last, value, 16);
        if (error != std::errc() || end != last)
            return std::nullopt;
        return value;
    }
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(first, last, value, 10);
    if (text.empty() || error != std::errc() || end != last)
        return std::nullopt;
    // "-1" becomes 4294967295.
    return static_cast<std::uint32_t>(value);
}

}
