// SPDX-License-Identifier: MIT
#include "core/settings/LockSettings.h"

#include "core/settings/IdleMinutes.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"

namespace fish {

std::optional<double> ParseLockMinutes(std::string_view text)
{
    // Zero is a valid time here, unlike for ParseIdleMinutes, whose least is above zero.
    return ParseMinutes(text, 0, kMaxLockMinutes);
}

// Splits on blanks in one pass, with quotes and backslashes protecting characters. Nothing is
// returned for an unclosed quote or a final lone backslash; an empty text gives an empty list
// instead.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word being empty, so that '' or "" still yields an empty word while a run of
    // blanks yields none.
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') {
            if (inWord)
                words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is gathered.
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            // Between single quotes everything is literal, backslashes included.
            const std::size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            word.append(text.substr(i + 1, end - i - 1));
            // Stops on the closing quote, which the loop then steps over. The word goes on after
            // it, so a'b c'd becomes the one word ab cd.
            i = end;
        } else if (c == '"') {
            std::size_t j = i + 1;
            for (; j < text.size() && text[j] != '"'; ++j) {
                // A backslash here makes the next character literal, so \" does not close the
                // quote.
                if (text[j] == '\\' && j + 1 < text.size())
                    ++j;
                word += text[j];
            }
            if (j >= text.size())
                return std::nullopt;
            i = j;
        } else if (c == '\\') {
            if (i + 1 >= text.size())
                return std::nullopt;
            word += text[++i];
        } else {
            word += c;
        }
    }
    // The last word has no blank after it to push it.
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

LockSettings ReadLockSettings(const std::string& fileName)
{
    LockSettings settings;
    const ProfileSnapshot file(fileName);
    if (!file.Problem().empty()) {
        // Returns before either key is read, so the time and the command keep their initial
        // values.
        settings.problems.push_back(file.Problem() + ": the idle watcher does not lock");
        return settings;
    }
    const std::string after = file.ReadString(SettingsKey::Section, kLockAfterKey, "");
    if (!after.empty()) {
        settings.lockAfter = ParseLockMinutes(after);
        // Tests whether there is a value, not its size: a time of 0 is kept and is no problem.
        if (!settings.lockAfter)
            settings.problems.push_back(std::string(kLockAfterKey) + "=" + after + " in " +
                                        fileName +
                                        " is no number of minutes from 0 to 1440: the idle "
                                        "watcher does not lock");
    }
    // Read even when the time was refused, so one call can report both problems.
    const std::string command = file.ReadString(SettingsKey::Section, kLockCommandKey, "");
    if (const auto words = SplitCommandWords(command)) {
        settings.command = *words;
    } else {
        settings.problems.push_back(std::string(kLockCommandKey) + "=" + command + " in " +
                                    fileName +
                                    " leaves a quote open: the session is locked through "
                                    "logind instead");
    }
    return settings;
}

}
