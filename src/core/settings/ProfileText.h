// SPDX-License-Identifier: MIT
#pragma once

// The text of a profile (INI) file, read and edited in memory.
//
// A file holds sections ("[Settings]") with one entry per line ("Speed=2"). Section and key names
// match without regard to the case of ASCII letters; blanks around names and values are ignored,
// and a value wrapped in a pair of matching quotes loses them. Lines starting with ";" or "#" are
// comments. Where a section or key repeats, the first one counts. Editing keeps every other line,
// section and comment exactly as it was.

#include <optional>
#include <string>
#include <string_view>

namespace fish {

// The longest value a reader returns; a longer stored value is cut after this many bytes.
inline constexpr std::size_t kProfileValueLimit = 2047;

// The value of the key in the section, or nothing when the section or the key is missing.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key);

// The text with the key's value set: an existing entry is replaced in place, a missing key is
// added at the end of its section, a missing section is added at the end of the text.
// Line breaks inside the value become blanks, so a value can never break the file into lines.
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);

}
