// SPDX-License-Identifier: MIT
#pragma once

// Where the settings file lives on Windows.
//
// The file has always been "OrlaniSaver.ini" in the Windows directory. A standard user may not
// write there, so the dialog could never save; the file the dialog writes is therefore the one in
// the user's application-data folder. The saver and the dialog read that file, and only while it
// does not exist yet the one in the Windows directory, so settings made before carry over.
//
// The names are UTF-8, as the core's file functions take them.

#include <string>

namespace fish::win32 {

// The Windows directory as GetWindowsDirectoryA gives it; empty when the system gives none.
std::string GetWinDir();

// The settings file in the Windows directory: GetWinDir() followed by "\OrlaniSaver.ini".
std::string IniFileName();

// The user's application-data folder (%APPDATA%); empty when the system gives none.
std::string GetAppDataDir();

// The settings file the dialog writes: "OrlaniSaver.ini" in the application-data folder, or
// IniFileName() when there is no such folder.
std::string UserIniFileName();

// The settings file to read: UserIniFileName() once that file exists, else IniFileName().
std::string SettingsFileToRead();

// Readies UserIniFileName() for the dialog's writes and gives its name. While it does not exist
// yet, the Windows directory's file is copied there first, so whatever else that file holds
// (other sections, comments) stays with the settings.
std::string SettingsFileToWrite();

}
