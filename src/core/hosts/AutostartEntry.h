// SPDX-License-Identifier: MIT
#pragma once

// The XDG autostart entry that starts the idle watcher with every session
// (~/.config/autostart/fishsaver-idle.desktop; the package ships the same text, for users to
// enable, in share/fishsaver/).

#include <string>
#include <string_view>

namespace fish {

inline constexpr const char* kAutostartFileName = "fishsaver-idle.desktop";

// The entry's text, running `program` (a plain command word, see IsPlainCommandWord) with
// "--idle". A "%" in the word is doubled, as the entry's Exec key asks.
std::string AutostartEntryText(std::string_view program);

}
