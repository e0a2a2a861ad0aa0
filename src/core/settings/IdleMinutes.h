// SPDX-License-Identifier: MIT
#pragma once

// How long the session must be idle before the idle watcher ("fishsaver --idle") starts the saver.
//
// The settings file keeps it under "Idle minutes" in section "Settings" (the dialog does not show
// it; it is set in the file by hand). A value is read as the file's other numbers are (decimal,
// "$0A", "0x0A", blanks and quotes around it ignored), and may also carry a decimal fraction
// ("2.5", ".5"); the command line takes the same forms. Anything else, and any value outside
// kMinIdleMinutes .. kMaxIdleMinutes, is no idle time.

#include "core/report/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace fish {

inline constexpr const char* kIdleMinutesKey = "Idle minutes";
inline constexpr double kDefaultIdleMinutes = 10;
// Under a second would start the saver between two key presses; over a day is no idle time.
inline constexpr double kMinIdleMinutes = 0.01;
inline constexpr double kMaxIdleMinutes = 1440;

// The text as minutes from least to most, in the forms above, or nothing.
std::optional<double> ParseMinutes(std::string_view text, double least, double most);

// The text as minutes, or nothing when it is no number in range.
std::optional<double> ParseIdleMinutes(std::string_view text);

// The minutes stored in the settings file at fileName; the default when the file or the key is
// missing. A value that cannot be used also gives the default, and a failure that says why.
struct IdleMinutesSetting {
    double minutes = kDefaultIdleMinutes;
    std::string problem; // empty when the stored value (or its absence) was fine
};
IdleMinutesSetting ReadIdleMinutes(const std::string& fileName);

}
