// SPDX-License-Identifier: MIT
#include "unix/ProgramBeside.h"

#include <initializer_list>

namespace fish {

namespace fsys = std::filesystem;

namespace {

bool IsExecutableFile(const fsys::path& path)
{
    // With an error_code, a missing file gives false instead of an exception; status follows
    // links, so a link to an executable counts.
    std::error_code error;
    const fsys::file_status status = fsys::status(path, error);
    return !error && fsys::is_regular_file(status) &&
           (status.permissions() & fsys::perms::owner_exec) != fsys::perms::none;
}

std::string FirstExecutable(std::initializer_list<fsys::path> candidates)
{
    for (const fsys::path& candidate : candidates) {
        // Normalising works on the text alone: /usr/bin/../libexec/fishsaver/x becomes
        // /usr/libexec/fishsaver/x.
        if (IsExecutableFile(candidate))
            return candidate.lexically_normal().string();
    }
    return {};
}

}

std::optional<fsys::path> RunningProgramPath()
{
    std::error_code error;
    fsys::path self = fsys::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return self;
}

std::string ProgramBeside(const fsys::path& self, std::string_view name)
{
    const fsys::path folder = self.parent_path();
    // The order matters: a companion in the same folder wins over an installed one.
    return FirstExecutable({folder / name, folder / ".." / "libexec" / "fishsaver" / name});
}

std::string LauncherBeside(const fsys::path& self, std::string_view name)
{
    const fsys::path folder = self.parent_path();
    // From /usr/libexec/fishsaver/x the second candidate climbs two folders, to /usr/bin.
    return FirstExecutable({folder / name, folder / ".." / ".." / "bin" / name});
}

}
