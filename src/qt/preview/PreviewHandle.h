// SPDX-License-Identifier: MIT
#pragma once

// The host names its preview window on the command line as a number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace fish {

// Reads the preview window's id: a whole number in the signed 32-bit range, written in decimal
// with an optional "-" (as the host writes it), or in hexadecimal behind "0x" or "0X" with at most
// eight digits (as X11 tools print ids). A negative number reads as its 32-bit pattern, which
// names no window. Nothing else is read: no blanks, no "+", no other text before or after.
std::optional<std::uint32_t> ReadPreviewHandle(std::string_view text);

}
