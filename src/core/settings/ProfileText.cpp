// SPDX-License-Identifier: MIT
#include "core/settings/ProfileText.h"

#include <vector>

namespace fish {

namespace {

// Finds and edits values in INI text held in memory. SplitLines cuts the text into views and
// Classify tells section headers and entries from other lines; FindProfileValue and
// SetProfileValue both walk those lines to the first matching section and its first matching key.
// SetProfileValue then rebuilds the text with one entry replaced or added, quoting a value that
// the reader's trimming or unquoting would change. The views point into the caller's text, which
// must outlive them.
constexpr const char* kBlanks = " \t\r";

bool IsBlank(char c)
{
    return std::string_view(kBlanks).find(c) != std::string_view::npos;
}

std::string_view Trim(std::string_view s)
{
    const char* blanks = kBlanks;
    std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// One line of the file, split into what a reader cares about.
struct Line {
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // entry value, trimmed
};

// The order of the tests matters: a comment such as ";Speed=2" is sorted out before "=" is looked
// for, and a line that starts with "[" never becomes an entry, even without its "]".
Line Classify(std::string_view raw)
{
    std::string_view line = Trim(raw);
    Line result;
    if (line.empty() || line.front() == ';' || line.front() == '#')
        return result;
    if (line.front() == '[') {
        std::size_t close = line.find(']');
        if (close != std::string_view::npos) {
            result.kind = Line::Kind::Section;
            // Text after the bracket is ignored: "[ Settings ] x" names the section "Settings".
            result.name = Trim(line.substr(1, close - 1));
        }
        return result;
    }
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return result;
    result.kind = Line::Kind::Entry;
    // The first "=" splits the line, so "Message=a=b" has the value "a=b".
    result.name = Trim(line.substr(0, equals));
    result.value = Trim(line.substr(equals + 1));
    return result;
}

// Splits into lines without their line breaks; a final line break makes no extra empty line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view Unquote(std::string_view value)
{
    // The length test keeps a lone quote character from being taken as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cuts to the limit without leaving half of a multi-byte UTF-8 character at the end.
std::string CutValue(std::string_view value)
{
    if (value.size() <= kProfileValueLimit)
        return std::string(value);
    std::size_t cut = kProfileValueLimit;
    std::size_t lead = cut;
    // The value is longer than the limit here, so value[cut] exists. With a three-byte character
    // starting at byte 2046, value[2047] is a continuation byte, lead steps back to 2046, and the
    // cut falls before the character.
    while (lead > 0 && lead > cut - 4 && (static_cast<unsigned char>(value[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < cut && (static_cast<unsigned char>(value[lead]) & 0xC0) == 0xC0)
        cut = lead;
    return std::string(value.substr(0, cut));
}

}

std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section,
                                            std::string_view key)
{
    bool inSection = false;
    bool sectionSeen = false;
    for (std::string_view raw : SplitLines(text)) {
        Line line = Classify(raw);
        if (line.kind == Line::Kind::Section) {
            if (inSection)
                return std::nullopt; // only the first section of that name counts
            inSection = !sectionSeen && SameName(line.name, Trim(section));
            sectionSeen = sectionSeen || inSection;
        } else if (line.kind == Line::Kind::Entry && inSection && SameName(line.name, Trim(key))) {
            // Quotes come off before the cut, so they do not count towards the limit and the
            // closing one is still there to match.
            return CutValue(Unquote(line.value));
        }
    }
    return std::nullopt;
}

std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value)
{
    std::string cleanValue(value);
    for (char& c : cleanValue) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    // The reader drops blanks around a value and one pair of matching quotes; a value that would
    // lose either is written inside quotes, which the reader then takes off again. Every other
    // value is written as it stands.
    const bool blankAtEnd =
        !cleanValue.empty() && (IsBlank(cleanValue.front()) || IsBlank(cleanValue.back()));
    // A value that is itself "hi" with its quotes gets a second pair around it; the reader removes
    // only the outer one.
    const bool quoted = Unquote(cleanValue).size() != cleanValue.size();
    std::string entry(key);
    entry += '=';
    if (blankAtEnd || quoted) {
        entry += '"';
        entry += cleanValue;
        entry += '"';
    } else {
        entry += cleanValue;
    }

    std::vector<std::string_view> lines = SplitLines(text);
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    // In a section without entries this stays at the header, so a new key goes directly below it.
    std::size_t lastEntryOfSection = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line line = Classify(lines[i]);
        if (line.kind == Line::Kind::Section) {
            // The next header ends the search even when it repeats the name, because the reader
            // looks no further either.
            if (sectionLine)
                break;
            if (SameName(line.name, Trim(section))) {
                sectionLine = i;
                lastEntryOfSection = i;
            }
        } else if (sectionLine && line.kind != Line::Kind::Other) {
            // Comments and empty lines do not move this, so a new key lands above the blank line
            // that separates two sections.
            lastEntryOfSection = i;
        }
        if (sectionLine && line.kind == Line::Kind::Entry && SameName(line.name, Trim(key))) {
            keyLine = i;
            break;
        }
    }

    // A file written on another system may use CR LF; new lines follow the file's own habit.
    const bool crlf = text.find("\r\n") != std::string_view::npos;
    const std::string_view newline = crlf ? "\r\n" : "\n";
    std::string out;
    out.reserve(text.size() + entry.size() + section.size() + 8);
    auto emit = [&](std::string_view line) {
        out.append(line);
        // SplitLines leaves the CR on a line, so a kept CR LF line needs only the LF; adding the
        // full break would double the CR.
        if (!line.empty() && line.back() == '\r')
            out.append("\n");
        else
            out.append(newline);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (keyLine && i == *keyLine) {
            emit(entry);
            continue;
        }
        emit(lines[i]);
        // Adding a key to "[Settings]", "Speed=2", an empty line and "[Other]" puts it right after
        // "Speed=2".
        if (!keyLine && sectionLine && i == lastEntryOfSection)
            emit(entry);
    }
    // Empty text also ends here: no line is copied, and the result is just the header and the
    // entry.
    if (!sectionLine) {
        std::string header = "[";
        header += section;
        header += ']';
        emit(header);
        emit(entry);
    }
    return out;
}

}
