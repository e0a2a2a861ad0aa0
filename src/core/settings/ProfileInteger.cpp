// SPDX-License-Identifier: MIT
#include "core/settings/ProfileInteger.h"

namespace fish {

namespace {

// Turns the text of a settings value into a 32-bit integer, or into nothing. ParseProfileInteger
// skips spaces, chooses the base from the prefix and passes the remaining digits to ParseHex or
// ParseDecimal, which both reject empty input, foreign characters and overflow.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<std::int32_t> ParseHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        int digit = HexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // Leading zeros never push the value up, so this bounds the significant digits to eight.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    // The unsigned step keeps the bit pattern: 80000000 becomes -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    std::int64_t value = 0;
    // The negative range reaches one further. Checking after every digit keeps the 64-bit value
    // far from its own overflow.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (char c : digits) {
        if (!IsDecimalDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}

std::optional<std::int32_t> ParseProfileInteger(std::string_view text)
{
    // Spaces after the number are not skipped: "5 " is rejected.
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);

    // The sign is tested before the hexadecimal prefixes, so "-$10" goes to ParseDecimal and fails
    // at "$".
    if (text.front() == '+' || text.front() == '-')
        return ParseDecimal(text.substr(1), text.front() == '-');
    if (text.front() == '$' || text.front() == 'x' || text.front() == 'X')
        return ParseHex(text.substr(1));
    // "0x1F" gives 31, while "012" falls through to decimal and gives 12.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return ParseHex(text.substr(2));
    return ParseDecimal(text, false);
}

std::int32_t ProfileIntegerOr(std::string_view text, std::int32_t fallback)
{
    return ParseProfileInteger(text).value_or(fallback);
}

}
