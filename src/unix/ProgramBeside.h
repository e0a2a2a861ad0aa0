// SPDX-License-Identifier: MIT
#pragma once

// Where the program's companions are on Linux: the launcher, the program proper, the display
// guard and the idle watcher. In a build tree they lie side by side; installed, "fishsaver" is in
// bin/ and the others in libexec/fishsaver/ beside it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fish {

// The folder the companions are looked for in from: the running program's own path
// (/proc/self/exe, links resolved), or nothing when it cannot be read.
std::optional<std::filesystem::path> RunningProgramPath();

// The executable file `name` beside `self` (a program's path), else in ../libexec/fishsaver from
// it; empty when neither exists.
std::string ProgramBeside(const std::filesystem::path& self, std::string_view name);

// The same from the installed program proper (in libexec/fishsaver) back to the launcher: beside
// it, else in ../../bin; empty when neither exists.
std::string LauncherBeside(const std::filesystem::path& self, std::string_view name);

}
