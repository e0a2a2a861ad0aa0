// SPDX-License-Identifier: MIT
#pragma once

// Keeps the two settings files (the user's and the Windows directory's) out of a test's way: both
// are moved aside when the object is made and put back when it goes, so a test starts with no
// settings file at all and leaves the machine's files as they were.

#include "support/TempDir.h"
#include "win32/settings/SettingsLocation.h"

#include <filesystem>
#include <string>

namespace fish::test {

class ScopedSettingsFiles {
public:
    ScopedSettingsFiles()
    {
        for (Saved& file : files_) {
            file.had = std::filesystem::exists(file.path);
            if (file.had)
                file.text = ReadText(file.path);
            Remove(file.path);
        }
    }
    ~ScopedSettingsFiles()
    {
        for (const Saved& file : files_) {
            Remove(file.path);
            if (file.had)
                WriteText(file.path, file.text);
        }
    }
    ScopedSettingsFiles(const ScopedSettingsFiles&) = delete;
    ScopedSettingsFiles& operator=(const ScopedSettingsFiles&) = delete;

    static void Remove(const std::string& path)
    {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove(path, ec);
    }

private:
    struct Saved {
        std::string path;
        bool had = false;
        std::string text;
    };
    Saved files_[2] = {{win32::UserIniFileName(), false, {}}, {win32::IniFileName(), false, {}}};
};

}
