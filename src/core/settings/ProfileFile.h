#pragma once

// A settings file on disk, read and written one value at a time.
//
// Making a ProfileFile does not touch the disk. Every read looks at the file as it is now; a
// missing file, section or key gives the caller's default. Every write replaces the whole file
// atomically (a temporary file in the same folder, then a rename), so a crash or a full disk in
// the middle of a write leaves the previous file intact, never a truncated one.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fish {

// A write that the system refused. The message reads "Unable to write to <path>".
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::string& path);
};

class ProfileFile {
public:
    explicit ProfileFile(std::string path);

    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // The value read as text and converted as ParseProfileInteger does; any failure gives fallback.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    // An integer that is not 0 is true; a value that is no integer gives fallback.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Each write throws EIniFileException when the file cannot be written; values written
    // before stay written.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    std::string path_;
};

}
