// SPDX-License-Identifier: MIT
#pragma once

// When and how the idle watcher ("fishsaver --idle") locks the session: two keys of section
// "Settings" that the dialog does not show (they are set in the file by hand).
//
// "Lock after minutes": how long the saver runs before the watcher locks the session. Absent or
// empty: it never locks; 0: as soon as the saver starts; otherwise minutes in the forms "Idle
// minutes" takes (decimal fractions too), up to kMaxLockMinutes. Input before then ends the saver
// as always, and nothing is locked (the grace period). A value that cannot be read also means
// never, with a problem that says why: a lock that may not come must be said, never guessed.
//
// "Lock command": the locker to run, as an argument list ("xsecurelock", "swaylock -f"). It is
// split into words here and run without a shell: blanks part words; a word may be quoted with '
// or " (a backslash escapes the next character outside '), so "/opt/my locker/lock" is one word.
// Absent or empty: the watcher asks logind to lock the session instead.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fish {

inline constexpr const char* kLockAfterKey = "Lock after minutes";
inline constexpr const char* kLockCommandKey = "Lock command";
inline constexpr double kMaxLockMinutes = 1440;

// The text as minutes from 0 to kMaxLockMinutes, or nothing.
std::optional<double> ParseLockMinutes(std::string_view text);

// The command's words, or nothing when a quote is left open. No words for an empty text.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view text);

struct LockSettings {
    std::optional<double> lockAfter;   // minutes; nothing: never lock
    std::vector<std::string> command;  // empty: logind's Lock
    std::vector<std::string> problems; // values that could not be used, each said in full
};

// The two keys from the settings file at fileName. A file that cannot be read counts as a
// problem too (and gives no lock).
LockSettings ReadLockSettings(const std::string& fileName);

}
