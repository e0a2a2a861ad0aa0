#include "core/settings/Settings.h"

#include "core/settings/ProfileFile.h"

#include <cstdlib>

namespace fish {

std::string GetWinDir()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::string(home) + "/.config";
    return {};
}

std::string IniFileName()
{
    return GetWinDir() + "/OrlaniSaver.ini";
}

Result<void> ReadSettings(Parametertype& into)
{
    using namespace SettingsKey;
    const ProfileSnapshot file(IniFileName());
    into.Speed = static_cast<std::uint8_t>(
        static_cast<std::uint32_t>(file.ReadInteger(Section, Speed, SettingsDefault::Speed)) & 0xFFu);
    into.EnableSound = file.ReadBool(Section, EnableSound, SettingsDefault::Flag);
    into.ShowBubbles = file.ReadBool(Section, ShowBubbles, SettingsDefault::Flag);
    into.ShowSubmarine = file.ReadBool(Section, ShowSubmarine, SettingsDefault::Flag);
    into.ShowDiver = file.ReadBool(Section, ShowDiver, SettingsDefault::Flag);
    into.Background = file.ReadInteger(Section, Background, SettingsDefault::Background);
    into.Message = file.ReadString(Section, Message, "");
    into.CustomPicture = file.ReadString(Section, CustomPicture, "");
    into.SwitchDisplayMode = file.ReadBool(Section, SwitchDisplayMode, SettingsDefault::Flag);
    if (!file.Problem().empty())
        return Fail(file.Problem());
    return {};
}

}
