// SPDX-License-Identifier: MIT
#include "IdleRoad.h"

#include "OwnCommand.h"
#include "core/hosts/AutostartEntry.h"
#include "core/hosts/XScreensaverPrograms.h"
#include "core/io/BoundedRead.h"
#include "core/io/ReplaceFile.h"
#include "core/report/Report.h"
#include "unix/ProgramBeside.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fish {

namespace fsys = std::filesystem;

namespace {

// Replaces this process with the idle watcher, or adds and removes the desktop entry that starts
// it with the session. RunIdleWatcher builds the watcher's argument list and execs it, so control
// comes back only on failure. RunAutostart finds the entry's path first, then either deletes the
// file or compares its text with the wanted one and writes it only when they differ.
constexpr const char* kWatcherName = "fishsaver-idle";

fsys::path AutostartFolder()
{
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and the folder under the home
    // folder is used instead.
    if (const char* config = std::getenv("XDG_CONFIG_HOME");
        config && fsys::path(config).is_absolute())
        return fsys::path(config) / "autostart";
    const std::string home = HomeFolder();
    return home.empty() ? fsys::path() : fsys::path(home) / ".config" / "autostart";
}

}

int RunIdleWatcher(std::optional<double> minutes, std::optional<double> lockAfterMinutes)
{
    const std::optional<std::string> self = OwnProgramPath();
    const std::string watcher = self ? ProgramBeside(*self, kWatcherName) : std::string();
    if (watcher.empty()) {
        ReportError(std::string("cannot find ") + kWatcherName +
                    " beside this program or in ../libexec/fishsaver");
        return 1;
    }
    std::vector<std::string> arguments{watcher, "--saver", *self};
    // An option without a value is left out altogether, so the watcher falls back on its own
    // choice.
    auto pass = [&arguments](const char* option, std::optional<double> value) {
        if (!value)
            return;
        char text[32];
        // Six significant digits without trailing zeros: 10.0 is passed as "10" and 2.5 as "2.5".
        std::snprintf(text, sizeof text, "%.6g", *value);
        arguments.insert(arguments.end(), {option, text});
    };
    pass("--minutes", minutes);
    pass("--lock-after", lockAfterMinutes);
    // The pointers are taken only now that the list is complete: a later insert could move the
    // strings and leave them dangling.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    // execv discards this process's memory, and with it any stdio output still buffered.
    std::fflush(nullptr);
    ::execv(watcher.c_str(), argv.data());
    ReportError("cannot start " + watcher + ": " + std::strerror(errno));
    return 1;
}

int RunAutostart(AutostartChange change)
{
    const fsys::path folder = AutostartFolder();
    if (folder.empty()) {
        ReportError("no home folder (HOME is not set) to find ~/.config/autostart in");
        return 1;
    }
    const std::string path = (folder / kAutostartFileName).string();
    std::error_code ec;
    if (change == AutostartChange::Remove) {
        // remove returns false both for a missing file and for a failure; only the error code
        // tells them apart, and a missing file counts as success.
        if (!fsys::remove(path, ec)) {
            if (ec) {
                ReportError("cannot remove " + path + ": " + ec.message());
                return 1;
            }
            ReportNote(path + " does not exist: the idle watcher does not start with the session");
            return 0;
        }
        ReportNote("removed " + path + ": the idle watcher no longer starts with the session");
        return 0;
    }

    const std::optional<std::string> word = OwnCommandWord();
    if (!word || !IsPlainCommandWord(*word)) {
        ReportError("cannot name this program in " + path +
                    (word ? ": its path " + *word + " holds spaces, quotes or other characters"
                          : std::string(": cannot find where it is installed")));
        return 1;
    }
    const std::string text = AutostartEntryText(*word);
    const FileBytes old = ReadBoundedFile(path, 64 * 1024, std::chrono::seconds(2));
    // An entry that is missing, unreadable or different falls through to the write.
    if (old && old->has_value() && **old == text) {
        ReportNote(path + " already starts the idle watcher with the session");
        return 0;
    }
    fsys::create_directories(folder, ec);
    if (const Result<void> written = ReplaceFile(path, text); !written) {
        ReportError("cannot write " + path + ": " + written.Error());
        return 1;
    }
    ReportNote("wrote " + path + ": the idle watcher (" + *word +
               " --idle) starts with the session");
    return 0;
}

}
