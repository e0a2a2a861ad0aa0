#include "core/settings/ProfileFile.h"

#include "core/settings/ProfileInteger.h"
#include "core/settings/ProfileText.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fish {

namespace fsys = std::filesystem;

EIniFileException::EIniFileException(const std::string& path)
    : std::runtime_error("Unable to write to " + path)
{
}

ProfileFile::ProfileFile(std::string path)
    : path_(std::move(path))
{
}

namespace {

// The whole file, or empty text when it cannot be read; reading never fails.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteWholeFileAtomically(const std::string& path, const std::string& text)
{
    std::error_code ec;
    const fsys::path target(path);
    const fsys::path folder = target.has_parent_path() ? target.parent_path() : fsys::path(".");
    fsys::create_directories(folder, ec);

    // A file the user made read-only stays as it is, as the system's own profile writer does.
    auto status = fsys::status(target, ec);
    if (!ec && fsys::exists(status) &&
        (status.permissions() & fsys::perms::owner_write) == fsys::perms::none)
        return false;

    static std::atomic<unsigned> counter{0};
    const fsys::path temp = folder / ("." + target.filename().string() + ".tmp" +
#if defined(__unix__)
                                      std::to_string(getpid()) + "." +
#endif
                                      std::to_string(counter++));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            out.close();
            fsys::remove(temp, ec);
            return false;
        }
    }
#if defined(__unix__)
    // The rename must not reach the disk before the data it names.
    int fd = ::open(temp.c_str(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
    fsys::rename(temp, target, ec);
    if (ec) {
        fsys::remove(temp, ec);
        return false;
    }
    return true;
}

}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const
{
    auto value = FindProfileValue(ReadWholeFile(path_), section, key);
    return value ? *value : std::string(fallback.substr(0, kProfileValueLimit));
}

std::int32_t ProfileFile::ReadInteger(std::string_view section, std::string_view key,
                                      std::int32_t fallback) const
{
    return ProfileIntegerOr(ReadString(section, key, ""), fallback);
}

bool ProfileFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value)
{
    std::string text = SetProfileValue(ReadWholeFile(path_), section, key, value);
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
