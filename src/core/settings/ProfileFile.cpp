// SPDX-License-Identifier: MIT
#include "core/settings/ProfileFile.h"

#include "core/io/BoundedRead.h"
#include "core/io/ReplaceFile.h"
#include "core/settings/ProfileInteger.h"
#include "core/settings/ProfileText.h"

#include <filesystem>
#include <system_error>

namespace fish {

namespace fsys = std::filesystem;

// Reads and edits one settings file on disk, leaving the INI syntax to the ProfileText functions
// and number conversion to ProfileIntegerOr. Each ProfileFile read builds a temporary
// ProfileSnapshot, which loads the whole text once and answers from memory, so both classes
// convert values through the same code. A write loads the current text, changes one entry with
// SetProfileValue and replaces the whole file.
EIniFileException::EIniFileException(const std::string& path)
    : std::runtime_error("Unable to write to " + path)
{}

ProfileFile::ProfileFile(std::string path)
    : path_(std::move(path))
{}

namespace {

FileBytes ReadProfileText(const std::string& path)
{
    return ReadBoundedFile(path, kProfileFileLimit, kProfileReadTimeout);
}

bool WriteWholeFileAtomically(const std::string& path, const std::string& text)
{
    std::error_code ec;
    // Paths are UTF-8 text, as the readers and ReplaceFile take them.
    const fsys::path target = fsys::u8path(path);
    // A bare file name has an empty parent path, so the current folder stands in for it.
    const fsys::path folder = target.has_parent_path() ? target.parent_path() : fsys::path(".");
    fsys::create_directories(folder, ec);

    // A file the user made read-only stays as it is, as the system's own profile writer does.
    auto status = fsys::status(target, ec);
    // Replacing a file by a rename needs write permission on the folder only, so without this test
    // a read-only file would be replaced all the same. A missing file goes on to ReplaceFile.
    if (!ec && fsys::exists(status) &&
        (status.permissions() & fsys::perms::owner_write) == fsys::perms::none)
        return false;
    return ReplaceFile(path, text).Ok();
}

}

ProfileSnapshot::ProfileSnapshot(const std::string& path)
{
    // A failed read keeps its reason in problem_ and leaves text_ empty; a missing file succeeds
    // without bytes and leaves both empty. Either way every later lookup gives its fallback.
    FileBytes read = ReadProfileText(path);
    if (!read)
        problem_ = path + " " + read.Error();
    else if (*read)
        text_ = std::move(**read);
}

std::string ProfileSnapshot::ReadString(std::string_view section, std::string_view key,
                                        std::string_view fallback) const
{
    // A key that is present with nothing after "=" counts as found and gives an empty string, not
    // the fallback.
    auto value = FindProfileValue(text_, section, key);
    return value ? *value : std::string(fallback.substr(0, kProfileValueLimit));
}

std::int32_t ProfileSnapshot::ReadInteger(std::string_view section, std::string_view key,
                                          std::int32_t fallback) const
{
    // A missing key reads as empty text, which is no integer, so it ends in the same fallback as
    // an unreadable value.
    return ProfileIntegerOr(ReadString(section, key, ""), fallback);
}

bool ProfileSnapshot::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    // The fallback travels as 1 or 0 and comes back unchanged when the text is no integer: "true"
    // gives the fallback, "-1" gives true.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const
{
    return ProfileSnapshot(path_).ReadString(section, key, fallback);
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const
{
    return ProfileSnapshot(path_).ReadInteger(section, key, fallback);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return ProfileSnapshot(path_).ReadBool(section, key, fallback);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value)
{
    // What is there must be read first, or the rest of it would be lost: a file that cannot be
    // read within the limits is not replaced.
    const FileBytes current = ReadProfileText(path_);
    if (!current)
        throw EIniFileException(path_);
    // A missing file counts as empty text, so the first write creates the file with the section
    // and this entry.
    std::string text = SetProfileValue(current->value_or(std::string()), section, key, value);
    if (!WriteWholeFileAtomically(path_, text))
        throw EIniFileException(path_);
}

void ProfileFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void ProfileFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

}
