// SPDX-License-Identifier: MIT
#include "win32/settings/SettingsLocation.h"

#include "core/io/BoundedRead.h"
#include "core/settings/ProfileFile.h"
#include "win32/app/Encoding.h"

#include <windows.h>

#include <shlobj.h>

namespace fish::win32 {

namespace {

constexpr const char* kFileName = "\\OrlaniSaver.ini";

bool Exists(const std::string& path)
{
    return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}

std::string GetWinDir()
{
    std::string folder(MAX_PATH, '\0');
    UINT length = GetWindowsDirectoryA(folder.data(), MAX_PATH);
    if (length >= MAX_PATH) {
        // The folder does not fit the usual buffer; the call said how much it needs.
        folder.resize(length);
        length = GetWindowsDirectoryA(folder.data(), length);
        if (length >= folder.size())
            length = 0;
    }
    folder.resize(length);
    return Utf8FromAnsi(folder);
}

std::string IniFileName()
{
    return GetWinDir() + kFileName;
}

std::string GetAppDataDir()
{
    // The user's folder may hold any character, whatever the code page: it is asked for in UTF-16.
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return Utf8FromWide(folder);
}

std::string UserIniFileName()
{
    const std::string folder = GetAppDataDir();
    return folder.empty() ? IniFileName() : folder + kFileName;
}

std::string SettingsFileToRead()
{
    const std::string user = UserIniFileName();
    return Exists(user) ? user : IniFileName();
}

std::string SettingsFileToWrite()
{
    const std::string user = UserIniFileName();
    const std::string old = IniFileName();
    if (user == old || Exists(user))
        return user;
    const FileBytes read = ReadBoundedFile(old, kProfileFileLimit, kProfileReadTimeout);
    if (!read || !*read)
        return user;
    const std::string& bytes = **read;
    // CREATE_NEW: a file that appeared in the meantime is never overwritten. A copy that fails
    // leaves the writes to report the problem.
    HANDLE file = CreateFileW(WideFromUtf8(user).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return user;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != bytes.size())
        DeleteFileW(WideFromUtf8(user).c_str());
    return user;
}

}
