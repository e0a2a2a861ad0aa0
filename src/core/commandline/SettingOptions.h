// SPDX-License-Identifier: MIT
#pragma once

// The settings as command-line options, the way xscreensaver's display modules take theirs: a
// host's settings page (xscreensaver-settings, from packaging/fishsaver.xml) composes a command
// line such as "fishsaver --root --speed 5 --no-submarine --background random", and the module
// runs with those values.
//
//   --speed N            1 to 10
//   --sound, --no-sound  (and so --bubbles, --submarine, --diver)
//   --background B       1, 2, 3 or random
//   --message TEXT       an empty TEXT shows no message
//   --picture FILE       a picture of your own as background; an empty FILE shows none
//   --fps, --no-fps      the frame rate and the processor share in a corner of the scene
//
// Each takes one or two leading dashes. An option given wins over the settings file for that run
// only; the file is never written. A setting not given comes from the file.

#include "core/report/Result.h"
#include "core/settings/Settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fish {

// What the command line says about the settings; an empty field leaves the file's value.
struct SettingOverrides {
    std::optional<std::uint8_t> speed;
    std::optional<bool> sound;
    std::optional<bool> bubbles;
    std::optional<bool> submarine;
    std::optional<bool> diver;
    std::optional<std::int32_t> background; // as the file keeps it: 0, 1, 2 or 3 (random)
    std::optional<std::string> message;
    std::optional<std::string> customPicture;
    bool fps = false; // not a setting of the file: the option alone decides

    bool operator==(const SettingOverrides&) const = default;
};

// Whether the argument names a setting option ("--speed", "-no-diver", "--fps").
bool IsSettingOption(std::string_view argument);

// Reads the setting option at args[at], and its value from args[at + 1] when it takes one
// (`at` then moves onto the value). False when args[at] is no setting option; a failure, naming
// the option, when its value is missing or unreadable.
Result<bool> ReadSettingOption(const std::vector<std::string>& args, std::size_t& at,
                               SettingOverrides& into);

// Puts the values given onto settings read from the file.
void ApplySettingOverrides(const SettingOverrides& overrides, Parametertype& settings);

// The lines of the usage text that list the setting options.
std::string SettingOptionsUsage();

}
