// SPDX-License-Identifier: MIT
#pragma once

// Integer values of the settings file are read leniently but exactly: the conversion accepts the
// forms that the file's writers have always produced and that people type by hand (decimal with a
// sign, hexadecimal with "$", "x" or "0x"), and every other text means "use the default".

#include <cstdint>
#include <optional>
#include <string_view>

namespace fish {

// Reads text as a 32-bit integer:
// - leading spaces are skipped;
// - "+" or "-" may follow, and after a sign only decimal digits are accepted;
// - without a sign, "$", "x", "X", "0x" or "0X" introduce at least one hexadecimal digit; the value
//   must fit in 32 bits and is taken as a two's-complement pattern ("$FFFFFFFF" is -1);
// - otherwise at least one decimal digit, leading zeros allowed, within -2147483648 .. 2147483647;
// - nothing may follow the digits.
// Gives no value when the text is none of these.
std::optional<std::int32_t> ParseProfileInteger(std::string_view text);

// The conversion above with a default for every failure.
std::int32_t ProfileIntegerOr(std::string_view text, std::int32_t fallback);

}
