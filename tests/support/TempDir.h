// SPDX-License-Identifier: MIT
#pragma once

// A fresh folder for one test, removed with everything in it when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fish::test {

class TempDir {
public:
    TempDir()
    {
#if defined(_WIN32)
        // A name nobody holds yet: create_directory makes only a folder that did not exist.
        std::random_device random;
        do
            path_ = std::filesystem::temp_directory_path() /
                    ("fishsaver-test-" + std::to_string(random()));
        while (!std::filesystem::create_directory(path_));
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fishsaver-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
#endif
    }
    ~TempDir()
    {
        // Tests make files read-only; Windows removes none of those until they are writable again.
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const
    {
        return path_;
    }
    std::string File(const std::string& name) const
    {
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void SetEnvironment(const char* name, const std::string& value)
{
#if defined(_WIN32)
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

inline void UnsetEnvironment(const char* name)
{
#if defined(_WIN32)
    _putenv_s(name, ""); // an empty value removes the variable
#else
    unsetenv(name);
#endif
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value)
        : name_(name)
    {
        const char* old = std::getenv(name);
        if (old)
            old_ = old;
        had_ = old != nullptr;
        SetEnvironment(name, value);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            SetEnvironment(name_, old_);
        else
            UnsetEnvironment(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Points the settings file at a folder for the life of the object.
class ScopedConfigHome : public ScopedEnvironment {
public:
    explicit ScopedConfigHome(const std::filesystem::path& folder)
        : ScopedEnvironment("XDG_CONFIG_HOME", folder.string())
    {}
};

}
