// SPDX-License-Identifier: MIT
#include "RegisterRoad.h"

#include "ChildProcess.h"
#include "OwnCommand.h"
#include "core/hosts/XScreensaverPrograms.h"
#include "core/io/BoundedRead.h"
#include "core/io/ReplaceFile.h"
#include "core/report/Report.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fish {

namespace {

namespace fsys = std::filesystem;

// The name the list shows, the one in the saver's xscreensaver configuration file.
constexpr const char* kListName = "TOLVA Fish";
// Where Debian's xscreensaver keeps the defaults it uses while ~/.xscreensaver has no list.
constexpr const char* kSystemDefaults = "/etc/X11/app-defaults/XScreenSaver";
// A preferences file is a few kilobytes; anything far larger is not one.
constexpr std::size_t kLargestFile = 1 << 20;

struct TextFile {
    bool exists = false;
    std::string text;
    std::string error; // set when it exists but cannot be read
    mode_t mode = 0644;
};

// Reads a small regular file through the bounded reader: a FIFO, a device, a huge file or a
// file system that stops answering is refused rather than waited on.
TextFile ReadTextFile(const std::string& path)
{
    TextFile file;
    const FileBytes read = ReadBoundedFile(path, kLargestFile, std::chrono::seconds(2));
    if (!read) {
        file.exists = true;
        file.error = read.Error();
        return file;
    }
    file.exists = read->has_value();
    file.text = read->value_or(std::string());
    struct stat info {};
    if (file.exists && ::stat(path.c_str(), &info) == 0) {
        file.mode = info.st_mode & 07777;
    }
    return file;
}

void Reload()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || display[0] == '\0')
        return;
    using namespace std::chrono_literals;
    // Only a daemon that answers is asked; without one there is nothing to tell.
    if (RunQuietly({"xscreensaver-command", "-version"}, 5s) != 0)
        return;
    // The daemon starts itself again in place of the window that would carry its answer, so
    // "-restart" often ends with an error although it worked: the daemon's answer afterwards tells.
    bool back = RunQuietly({"xscreensaver-command", "-restart"}, 5s).has_value();
    if (back) {
        back = false;
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!back && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
            back = RunQuietly({"xscreensaver-command", "-version"}, 2s) == 0;
        }
    }
    if (back)
        ReportNote("the running xscreensaver reads the list again");
    else
        ReportError(
            "the running xscreensaver did not answer after its restart; it reads the "
            "file again by itself before it next blanks the screen");
}

}

int RunRegister(ListChange change)
{
    const std::string home = HomeFolder();
    if (home.empty()) {
        ReportError("no home folder (HOME is not set) to find ~/.xscreensaver in");
        return 1;
    }
    const std::string path = (fsys::path(home) / ".xscreensaver").string();

    const std::optional<std::string> word = OwnCommandWord();
    if (!word) {
        ReportError("cannot find where this program is installed");
        return 1;
    }
    if (!IsPlainCommandWord(*word)) {
        ReportError(
            "cannot name " + *word +
            " in xscreensaver's list: the path holds spaces, quotes or other characters the "
            "shell would read. Install the program in another folder.");
        return 1;
    }
    const XScreensaverEntry entry{kListName, *word + " --root"};

    const TextFile file = ReadTextFile(path);
    if (!file.error.empty()) {
        ReportError(path + " is left as it was: cannot read it: " + file.error);
        return 1;
    }
    if (file.exists && (file.mode & S_IWUSR) == 0) {
        ReportError(path + " is left as it was: it is read-only");
        return 1;
    }

    XScreensaverEdit edit;
    TextFile defaults;
    if (change == ListChange::Register) {
        defaults = ReadTextFile(kSystemDefaults);
        edit = AddXScreensaverProgram(file.text, defaults.text, entry);
    } else {
        edit = RemoveXScreensaverProgram(file.text, entry.command);
    }
    if (!edit.ok) {
        std::string why = edit.error;
        if (!defaults.exists || !defaults.error.empty())
            why += " (" + std::string(kSystemDefaults) + ": " +
                   (defaults.exists ? defaults.error
                                    : std::string("missing; is xscreensaver installed?")) +
                   ")";
        ReportError((file.exists ? path : std::string(kSystemDefaults)) +
                    " is left as it was: " + why);
        return 1;
    }
    if (!edit.changed) {
        ReportNote(path + (change == ListChange::Register ? " already lists the saver"
                                                          : " already does not list the saver"));
        return 0;
    }
    if (const Result<void> written = ReplaceFile(path, edit.text); !written) {
        ReportError(path + " is left as it was: cannot write it: " + written.Error());
        return 1;
    }
    if (change == ListChange::Register)
        ReportNote(path + " now lists \"" + kListName + "\" (" + entry.command + ")");
    else
        ReportNote(path + " no longer lists the saver");
    Reload();
    return 0;
}

}
