// SPDX-License-Identifier: MIT
#include "core/settings/Settings.h"

#include "core/settings/ProfileFile.h"

#include <cstdlib>
#include <filesystem>

namespace fish {

namespace {

// Joins a folder and a name with the system's own separator; an empty folder gives the name at
// the root.
std::string InFolder(const std::string& folder, const char* name)
{
    return folder + static_cast<char>(std::filesystem::path::preferred_separator) + name;
}

}

std::string GetWinDir()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative path is passed over in favour of HOME, since it would make the folder depend on
    // the working directory.
    if (xdg && std::filesystem::path(xdg).is_absolute())
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return InFolder(home, ".config");
    return {};
}

std::string IniFileName()
{
    return InFolder(GetWinDir(), "OrlaniSaver.ini");
}

Result<void> ReadSettings(Parametertype& into)
{
    return ReadSettings(into, IniFileName());
}

Result<void> ReadSettings(Parametertype& into, const std::string& fileName)
{
    using namespace SettingsKey;
    // One snapshot serves all the keys, so the values come from a single state of the file and a
    // slow file is waited for once.
    const ProfileSnapshot file(fileName);
    // The mask wraps instead of clamping: 258 becomes 2 and -1 becomes 255.
    into.Speed = static_cast<std::uint8_t>(
        static_cast<std::uint32_t>(file.ReadInteger(Section, Speed, SettingsDefault::Speed)) &
        0xFFu);
    into.EnableSound = file.ReadBool(Section, EnableSound, SettingsDefault::Flag);
    into.ShowBubbles = file.ReadBool(Section, ShowBubbles, SettingsDefault::Flag);
    into.ShowSubmarine = file.ReadBool(Section, ShowSubmarine, SettingsDefault::Flag);
    into.ShowDiver = file.ReadBool(Section, ShowDiver, SettingsDefault::Flag);
    // No range is enforced here, so code that uses Background can meet values outside 0 to 3.
    into.Background = file.ReadInteger(Section, Background, SettingsDefault::Background);
    into.Message = file.ReadString(Section, Message, "");
    into.CustomPicture = file.ReadString(Section, CustomPicture, "");
    into.SwitchDisplayMode = file.ReadBool(Section, SwitchDisplayMode, SettingsDefault::Flag);
    // Tested last, so that the record already holds its defaults when the failure is returned.
    if (!file.Problem().empty())
        return Fail(file.Problem());
    return {};
}

}
