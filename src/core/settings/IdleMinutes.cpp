// SPDX-License-Identifier: MIT
#include "core/settings/IdleMinutes.h"

#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileInteger.h"
#include "core/settings/Settings.h"

#include <charconv>
#include <cmath>

namespace fish {

namespace {

// "12", "2.5", ".5", "2.": digits with at most one point, nothing else (no sign, no exponent).
std::optional<double> ParseFraction(std::string_view text)
{
    // Tracked apart from the point so that a lone "." or an empty text is refused.
    bool digit = false;
    bool point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    // The scan above has already limited the characters, so what can still fail here is a number
    // out of double's range.
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}

std::optional<double> ParseMinutes(std::string_view text, double least, double most)
{
    // ParseFraction accepts no blanks, so leading ones are dropped before either parser runs.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    std::optional<double> value;
    // The integer forms are tried first. Text such as "2.5" that is no whole number falls through
    // to ParseFraction.
    if (const std::optional<std::int32_t> whole = ParseProfileInteger(text))
        value = *whole;
    else
        value = ParseFraction(text);
    // Both bounds are themselves accepted. For ParseIdleMinutes, "0.01" passes while "0.005" and
    // "0" do not.
    if (!value || !std::isfinite(*value) || *value < least || *value > most)
        return std::nullopt;
    return value;
}

std::optional<double> ParseIdleMinutes(std::string_view text)
{
    return ParseMinutes(text, kMinIdleMinutes, kMaxIdleMinutes);
}

IdleMinutesSetting ReadIdleMinutes(const std::string& fileName)
{
    // Starts with the default minutes and no problem, so each early return below changes only what
    // it has to.
    IdleMinutesSetting setting;
    const ProfileSnapshot file(fileName);
    if (!file.Problem().empty()) {
        setting.problem = file.Problem();
        return setting;
    }
    // Empty text is not an error: it returns the default with no problem set.
    const std::string text = file.ReadString(SettingsKey::Section, kIdleMinutesKey, "");
    if (text.empty())
        return setting;
    if (const std::optional<double> minutes = ParseIdleMinutes(text)) {
        setting.minutes = *minutes;
        return setting;
    }
    // Only the problem is set here, so the caller still gets usable minutes, the default, along
    // with the reason.
    setting.problem = std::string(kIdleMinutesKey) + "=" + text + " in " + fileName +
                      " is no number of minutes from 0.01 to 1440";
    return setting;
}

}
