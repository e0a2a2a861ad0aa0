// SPDX-License-Identifier: MIT
#include "core/report/Report.h"

#include <cstdio>

namespace fish {

namespace {

// Joins name and message into one string, so each message goes out in a single write, flushed at
// once.
std::string& ProgramName()
{
    static std::string name = "fishsaver";
    return name;
}

void Write(std::FILE* stream, std::string_view message)
{
    const std::string text = FormatMessage(ProgramName(), message);
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}

void SetProgramName(std::string_view name)
{
    ProgramName() = name;
}

void ReportError(std::string_view message)
{
    Write(stderr, message);
}

void ReportNote(std::string_view message)
{
    Write(stdout, message);
}

std::string FormatMessage(std::string_view program, std::string_view message)
{
    std::string text;
    // The 3 covers the colon, the space and a possible line end.
    text.reserve(program.size() + message.size() + 3);
    text.append(program).append(": ").append(message);
    // The separator is already in, so back() is valid even for an empty message.
    if (text.back() != '\n')
        text += '\n';
    return text;
}

}
