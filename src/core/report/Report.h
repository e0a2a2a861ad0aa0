// SPDX-License-Identifier: MIT
#pragma once

// The one place where the program speaks to its user in text: every message goes out as
// "<program>: <message>", problems on the error stream, what a command did on standard output.
// A message may run over several lines; only the first carries the name.

#include <string>
#include <string_view>

namespace fish {

// The name in front of every message: "fishsaver" unless a program (the mode guard) sets its own.
void SetProgramName(std::string_view name);

// Writes a problem to standard error.
void ReportError(std::string_view message);

// Writes what a command did to standard output.
void ReportNote(std::string_view message);

// A message as it is written: the name, ": ", the message, and a line end unless it has one.
std::string FormatMessage(std::string_view program, std::string_view message);

}
