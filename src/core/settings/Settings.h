// SPDX-License-Identifier: MIT
#pragma once

// The user's choices for the saver, and where they are kept between runs.
//
// One file, "OrlaniSaver.ini" in the per-user configuration folder, section "Settings". The saver
// reads it once at start-up into a record of its own and hands that to the scene; the
// configuration dialog reads and writes the file directly and keeps no record.

#include "core/report/Result.h"

#include <cstdint>
#include <string>

namespace fish {

struct Parametertype {
    std::uint8_t Speed = 0;         // step multiplier of the animation; the dialog offers 1 to 10
    bool EnableSound = false;       // the bubble sound is played
    bool ShowBubbles = false;       // the rising bubble column is drawn
    bool ShowSubmarine = false;     // the submarine is moved and drawn
    std::int32_t Background = 0;    // 0, 1, 2: built-in picture 1, 2, 3; 3: one of them at random
    bool ShowDiver = false;         // the diver is moved and drawn
    std::string PreviewWindow;      // the host's preview window from the command line; never stored
    std::string Message;            // the scrolling message; empty means no message strip
    std::string CustomPicture;      // a picture file that replaces the background; empty means none
    bool SwitchDisplayMode = false; // the saver switches the display to 800 x 600 (the dialog
                                    // does not show it: set in the file by hand)
};

// The file's section and keys, as the writer spells them.
namespace SettingsKey {
inline constexpr const char* Section = "Settings";
inline constexpr const char* Speed = "Speed";
inline constexpr const char* EnableSound = "Enable Sound";
inline constexpr const char* ShowBubbles = "Show bubbles";
inline constexpr const char* ShowSubmarine = "Show submarine";
inline constexpr const char* ShowDiver = "Show diver";
inline constexpr const char* Background = "Background";
inline constexpr const char* Message = "Message";
inline constexpr const char* CustomPicture = "Custom picture";
inline constexpr const char* SwitchDisplayMode = "Switch display mode";
}

// Defaults for a missing file, key or unreadable value.
namespace SettingsDefault {
inline constexpr std::int32_t Speed = 2;
inline constexpr bool Flag = true;
inline constexpr std::int32_t Background = 0;
}

// The folder that holds the settings file: $XDG_CONFIG_HOME when it is an absolute path, else
// $HOME/.config, asked afresh at every call. Empty when neither is known.
std::string GetWinDir();

// The settings file: GetWinDir() followed by the system's separator and "OrlaniSaver.ini".
std::string IniFileName();

// Reads the nine keys, each with its default, into the record; PreviewWindow is left alone.
// Speed keeps the low 8 bits of the integer read, Background all 32. The record is always
// filled: a file that cannot be read (not a regular file, too large, too slow) reads as no
// file, and the status says why, for a message. A missing file is no failure.
Result<void> ReadSettings(Parametertype& into);

// The same from the settings file at fileName, for a platform that keeps the file elsewhere.
Result<void> ReadSettings(Parametertype& into, const std::string& fileName);

}
