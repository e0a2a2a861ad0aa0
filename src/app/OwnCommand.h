// SPDX-License-Identifier: MIT
#pragma once

// How other programs (xscreensaver's list, an autostart entry) name this program, and where it is.

#include <optional>
#include <string>

namespace fish {

// The running program's own path (/proc/self/exe), or nothing when it cannot be read.
std::optional<std::string> OwnProgramPath();

// Plainly "fishsaver" when that is what PATH finds, else the program's own full path.
std::optional<std::string> OwnCommandWord();

// The user's home folder: $HOME, else the password database's; empty when neither is known.
std::string HomeFolder();

}
