// SPDX-License-Identifier: MIT
#include "core/commandline/SettingOptions.h"

#include <array>
#include <charconv>

namespace fish {

namespace {

// The name without its one or two leading dashes; empty when there are none.
std::string_view WithoutDashes(std::string_view argument)
{
    // The two-dash test has to come first: "--speed" also starts with a single dash, and the
    // branch below would leave "-speed", which matches no option.
    if (argument.starts_with("--"))
        return argument.substr(2);
    if (argument.starts_with("-"))
        return argument.substr(1);
    // A bare word such as "speed" ends here, and the empty name matches neither table, so it is
    // not taken for an option.
    return {};
}

// The on/off options and the field each sets.
struct Switch {
    std::string_view name;
    std::optional<bool> SettingOverrides::*field;
};
// IsSwitch and ReadSettingOption both search this table, so a new row is recognised and stored at
// once. "fps" cannot have a row: its field is a plain bool, not an optional one, so both functions
// test for it by name.
constexpr std::array<Switch, 4> kSwitches{{{"sound", &SettingOverrides::sound},
                                           {"bubbles", &SettingOverrides::bubbles},
                                           {"submarine", &SettingOverrides::submarine},
                                           {"diver", &SettingOverrides::diver}}};

// Each name here needs its own branch in ReadSettingOption, where the final else takes whatever is
// left to be "picture".
constexpr std::array<std::string_view, 4> kValued{"speed", "background", "message", "picture"};

// A switch's name and whether it turns the setting on ("no-diver": "diver", off).
std::pair<std::string_view, bool> SwitchOf(std::string_view name)
{
    // One "no-" is taken off, not more: "no-no-diver" becomes "no-diver", which matches no switch.
    if (name.starts_with("no-"))
        return {name.substr(3), false};
    return {name, true};
}

bool IsSwitch(std::string_view name)
{
    const auto [base, on] = SwitchOf(name);
    if (base == "fps")
        return true;
    for (const Switch& s : kSwitches) {
        if (s.name == base)
            return true;
    }
    return false;
}

// Compares the whole name, so "no-speed" is no option: a setting with a value has no off form.
bool IsValued(std::string_view name)
{
    for (std::string_view v : kValued) {
        if (v == name)
            return true;
    }
    return false;
}

std::optional<std::uint8_t> SpeedOf(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "5x"; a number too large for int comes back as an error. The range is checked before the
    // narrowing below, where 257 would otherwise turn into 1.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > 10)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

// "1", "2", "3" or "random" (any case), as the file keeps it.
std::optional<std::int32_t> BackgroundOf(std::string_view text)
{
    // The file counts from 0, so "2" gives '2' - '1' = 1. Comparing the whole text keeps out "12"
    // and "01".
    if (text == "1" || text == "2" || text == "3")
        return text[0] - '1';
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower == "random")
        return 3;
    return std::nullopt;
}

}

bool IsSettingOption(std::string_view argument)
{
    const std::string_view name = WithoutDashes(argument);
    return IsSwitch(name) || IsValued(name);
}

// `at` must be a valid index. When the result is false, neither `at` nor `into` has changed. An
// option given twice overwrites its field, so the later one counts.
Result<bool> ReadSettingOption(const std::vector<std::string>& args, std::size_t& at,
                               SettingOverrides& into)
{
    const std::string_view name = WithoutDashes(args[at]);
    if (IsSwitch(name)) {
        const auto [base, on] = SwitchOf(name);
        if (base == "fps")
            into.fps = on;
        // For "fps" no row matches and the loop changes nothing.
        for (const Switch& s : kSwitches) {
            if (s.name == base)
                into.*s.field = on;
        }
        return true;
    }
    if (!IsValued(name))
        return false;

    // A value may be empty ("--message ''" clears the file's message) or begin with a dash.
    const std::optional<std::string> value =
        at + 1 < args.size() ? std::optional<std::string>(args[at + 1]) : std::nullopt;
    // The next argument is taken whatever it looks like: in "--message --fps" the text is "--fps"
    // and the frame rate stays off. The step comes before the value is checked, so after "--speed
    // abc" fails, `at` already stands on "abc".
    if (value)
        ++at;
    if (name == "speed") {
        const auto speed = value ? SpeedOf(*value) : std::nullopt;
        if (!speed)
            return Fail("--speed needs a whole number from 1 to 10");
        into.speed = speed;
    } else if (name == "background") {
        const auto background = value ? BackgroundOf(*value) : std::nullopt;
        if (!background)
            return Fail("--background needs 1, 2, 3 or random");
        into.background = background;
    } else if (name == "message") {
        // Tests whether an argument was there, not whether it has text, so an empty message gets
        // through.
        if (!value)
            return Fail("--message needs the text to show (\"\" for none)");
        into.message = value;
    } else {
        if (!value)
            return Fail("--picture needs a picture file (\"\" for none)");
        into.customPicture = value;
    }
    return true;
}

// Copies the fields that were given and leaves the others as they were read. `fps` has no
// counterpart in the settings, so the caller has to take it from the overrides.
void ApplySettingOverrides(const SettingOverrides& overrides, Parametertype& settings)
{
    if (overrides.speed)
        settings.Speed = *overrides.speed;
    // The test asks whether the option was given, not whether it is on: "--no-sound" holds false,
    // passes, and switches the sound off.
    if (overrides.sound)
        settings.EnableSound = *overrides.sound;
    if (overrides.bubbles)
        settings.ShowBubbles = *overrides.bubbles;
    if (overrides.submarine)
        settings.ShowSubmarine = *overrides.submarine;
    if (overrides.diver)
        settings.ShowDiver = *overrides.diver;
    if (overrides.background)
        settings.Background = *overrides.background;
    if (overrides.message)
        settings.Message = *overrides.message;
    if (overrides.customPicture)
        settings.CustomPicture = *overrides.customPicture;
}

std::string SettingOptionsUsage()
{
    // This text is written by hand: a change to the option tables or to the range in SpeedOf has
    // to be repeated here.
    return "Settings for this run (the settings file is left as it is; what is not given\n"
           "comes from it):\n"
           "  --speed N           animation speed, 1 to 10\n"
           "  --no-sound          no bubble sound (--sound: with it)\n"
           "  --no-bubbles        no rising bubbles (--bubbles: with them)\n"
           "  --no-submarine      no submarine (--submarine: with it)\n"
           "  --no-diver          no diver (--diver: with it)\n"
           "  --background B      backdrop 1, 2, 3 or random\n"
           "  --message TEXT      the message along the bottom (\"\" for none)\n"
           "  --picture FILE      a picture of your own as backdrop (\"\" for none)\n"
           "  --fps               frame rate and share of one core, bottom left (not rendered)\n";
}

}
