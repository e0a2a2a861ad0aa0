// SPDX-License-Identifier: MIT
#pragma once

// A settings file on disk, read and written one value at a time.
//
// Making a ProfileFile does not touch the disk. Every read looks at the file as it is now; a
// missing file, section or key gives the caller's default. Every write replaces the whole file
// atomically (a temporary file in the same folder, then a rename), so a crash or a full disk in
// the middle of a write leaves the previous file intact, never a truncated one.
//
// The file is read only when it is a regular file of at most kProfileFileLimit bytes that answers
// within kProfileReadTimeout; anything else (a FIFO, a device, a stalled network share) reads as
// no file, and a write refuses to replace it, so nothing the user had there is lost.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fish {

inline constexpr std::size_t kProfileFileLimit = 1024 * 1024;
inline constexpr std::chrono::milliseconds kProfileReadTimeout{500};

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

// The file read once, for a pass over many keys: one read (and at most one wait) for all of
// them. Reads convert exactly as ProfileFile's do.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const std::string& path);

    // Why the file could not be read, for a message; empty when it was read or is simply missing.
    const std::string& Problem() const { return problem_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

private:
    std::string text_;
    std::string problem_;
};

}
