// SPDX-License-Identifier: MIT
#include "OwnCommand.h"

#include "core/commandline/Handoff.h"
#include "unix/ProgramBeside.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace fish {

namespace fsys = std::filesystem;

// Works out under which name other programs can start this one. OwnProgramPath gives the
// launcher's path in place of the app program's when a launcher lies beside it. OwnCommandWord
// builds on that path and shortens it to the bare launcher name if a PATH search ends at the same
// file. HomeFolder stands apart and serves the callers that need a place for user files.
std::optional<std::string> OwnProgramPath()
{
    const std::optional<fsys::path> self = RunningProgramPath();
    if (!self)
        return std::nullopt;
    // Others start the program through its launcher, which is what they must be given.
    if (self->filename() == kAppProgramName) {
        if (std::string launcher = LauncherBeside(*self, kLauncherName); !launcher.empty())
            return launcher;
    }
    return self->string();
}

std::optional<std::string> OwnCommandWord()
{
    const std::optional<std::string> self = OwnProgramPath();
    if (!self)
        return std::nullopt;
    std::error_code ec;
    if (const char* path = std::getenv("PATH")) {
        std::string_view folders(path);
        while (!folders.empty()) {
            // Takes one folder per pass: "/a:/b" gives "/a" and leaves "/b", then gives "/b" and
            // leaves nothing, which ends the loop.
            const std::size_t colon = folders.find(':');
            const std::string_view folder = folders.substr(0, colon);
            folders =
                colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
            if (folder.empty())
                continue;
            const fsys::path candidate = fsys::path(folder) / kLauncherName;
            if (::access(candidate.c_str(), X_OK) != 0)
                continue;
            // Compares the files themselves, not their spelling, so a symbolic link in a PATH
            // folder counts as this program.
            if (fsys::equivalent(candidate, *self, ec))
                return std::string(kLauncherName);
            break; // PATH finds another program of that name first
        }
    }
    return self;
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return {};
}

}
