// SPDX-License-Identifier: MIT
#include "core/hosts/XScreensaverPrograms.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace fish {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The first line of a file that --register makes from the system's defaults.
constexpr std::string_view kNewFileHeader =
    "# XScreenSaver preferences: the list of display modules, copied from the system's defaults\n"
    "# by \"fishsaver --register\". Every other setting keeps its default until you change it\n"
    "# in xscreensaver-settings, which then writes this file in full.\n"
    "\n";

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsSpace);
}

bool SameLetters(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// One line of the file as it stands: its text is [begin, end), the next line starts at next
// (end + 1 after a newline, end at the end of the file).
struct PhysicalLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    bool HasNewline() const { return next > end; }
};

std::vector<PhysicalLine> SplitLines(std::string_view text)
{
    std::vector<PhysicalLine> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t newline = text.find('\n', begin);
        const std::size_t end = newline == kNone ? text.size() : newline;
        lines.push_back({begin, end, newline == kNone ? end : end + 1});
        begin = lines.back().next;
    }
    return lines;
}

// An entry of the list with the places in the file it comes from.
struct EntryPlace {
    XScreensaverProgram program;
    std::size_t contentBegin = 0; // the entry's first character in the file
    std::size_t contentEnd = 0;   // just past its last character that is not a space
    std::size_t sepBegin = kNone; // the "\n" that ends it, when one does
    std::size_t sepEnd = kNone;
    std::size_t dash = kNone; // the "-" that turns it off
    bool openQuote = false;   // a pretty name without its closing quote
};

// Physical lines joined where a line ends in a backslash, with the escapes decoded. Each decoded
// character remembers where in the file it starts and ends.
struct LogicalLine {
    std::size_t first = 0; // index of its first physical line
    std::size_t last = 0;  // index of its last physical line
    std::string decoded;
    std::vector<std::size_t> from;
    std::vector<std::size_t> to;
    // Filled when the line is a "name: value" resource:
    std::size_t keyBegin = kNone; // decoded index of the key's first character
    std::size_t colon = kNone;    // decoded index of the colon
};

std::vector<LogicalLine> JoinLines(std::string_view text, const std::vector<PhysicalLine>& lines)
{
    std::vector<LogicalLine> result;
    std::size_t i = 0;
    while (i < lines.size()) {
        LogicalLine logical;
        logical.first = i;
        // The joined characters and where each one is in the file.
        std::vector<std::pair<char, std::size_t>> joined;
        for (;;) {
            const PhysicalLine& line = lines[i];
            std::size_t end = line.end;
            // As xscreensaver reads it: a line (counted with its newline, and with what was
            // joined before it) longer than two characters that ends in "\" goes on.
            const bool continues = line.HasNewline() && end > line.begin && text[end - 1] == '\\' &&
                                   joined.size() + (end - line.begin) + 1 > 2 &&
                                   i + 1 < lines.size();
            if (continues)
                --end;
            for (std::size_t k = line.begin; k < end; ++k)
                joined.emplace_back(text[k], k);
            if (!continues) {
                if (line.HasNewline())
                    joined.emplace_back('\n', line.end);
                break;
            }
            ++i;
        }
        logical.last = i;
        ++i;

        // Backslash escapes: \n, \r and \t, and a backslash before anything else keeps that.
        for (std::size_t k = 0; k < joined.size(); ++k) {
            const std::size_t at = joined[k].second;
            if (joined[k].first != '\\') {
                logical.decoded.push_back(joined[k].first);
                logical.from.push_back(at);
                logical.to.push_back(at + 1);
                continue;
            }
            if (k + 1 >= joined.size())
                break; // a backslash at the very end of the file ends the text there
            const char next = joined[k + 1].first;
            logical.decoded.push_back(next == 'n'   ? '\n'
                                      : next == 'r' ? '\r'
                                      : next == 't' ? '\t'
                                                    : next);
            logical.from.push_back(at);
            logical.to.push_back(joined[k + 1].second + 1);
            ++k;
        }
        result.push_back(std::move(logical));
    }
    return result;
}

// The whole file, read as lines and resources.
struct ParsedFile {
    std::vector<PhysicalLine> lines;
    std::vector<LogicalLine> logical;
    std::string error;
};

// How the key of a resource is written: ~/.xscreensaver has plain names, the app-defaults file
// X resource names such as "*programs".
enum class KeyStyle { PreferencesFile, AppDefaults };

bool IsProgramsKey(std::string_view key, KeyStyle style)
{
    if (style == KeyStyle::PreferencesFile)
        return SameLetters(key, "programs");
    while (!key.empty() && IsSpace(key.back()))
        key.remove_suffix(1);
    for (std::string_view prefix : {"XScreenSaver.", "XScreenSaver*", "*"}) {
        if (key.starts_with(prefix)) {
            key.remove_prefix(prefix.size());
            break;
        }
    }
    return key == "programs";
}

std::string LineError(std::size_t physicalIndex, std::string_view what)
{
    return "line " + std::to_string(physicalIndex + 1) + ": " + std::string(what);
}

// A setting's name in ~/.xscreensaver is one word. Anything else before a colon is a piece of
// another line, cut off from it (most often a list whose "\" at the end of a line was lost).
bool IsSettingName(std::string_view key)
{
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

ParsedFile Parse(std::string_view text, KeyStyle style)
{
    ParsedFile file;
    if (const std::size_t nul = text.find('\0'); nul != kNone) {
        const auto line =
            std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        file.error =
            LineError(static_cast<std::size_t>(line), "a NUL byte: this is not a text file");
        return file;
    }
    file.lines = SplitLines(text);
    file.logical = JoinLines(text, file.lines);
    for (LogicalLine& logical : file.logical) {
        const std::string& d = logical.decoded;
        std::size_t start = 0;
        while (start < d.size() && IsSpace(d[start]))
            ++start;
        if (start == d.size() || d[start] == '#' || d[start] == '!' || d[start] == ';')
            continue;
        const std::size_t colon = d.find(':', start);
        if (colon == std::string::npos) {
            file.error = LineError(logical.first, "neither a comment nor a \"name: value\" line");
            return file;
        }
        if (style == KeyStyle::PreferencesFile &&
            !IsSettingName(std::string_view(d).substr(start, colon - start))) {
            file.error = LineError(logical.first,
                                   "text before a colon that is no setting's name (a line "
                                   "that lost the \"\\\" at its end before it?)");
            return file;
        }
        logical.keyBegin = start;
        logical.colon = colon;
    }
    return file;
}

// The entries of a resource's value, as xscreensaver splits and reads them.
std::vector<EntryPlace> ReadEntries(const LogicalLine& logical)
{
    std::vector<EntryPlace> entries;
    const std::string& d = logical.decoded;
    std::size_t valueEnd = d.size();
    while (valueEnd > logical.colon + 1 && IsSpace(d[valueEnd - 1]))
        --valueEnd;
    std::size_t pos = logical.colon + 1;
    while (pos < valueEnd) {
        while (pos < valueEnd && IsSpace(d[pos]))
            ++pos;
        if (pos >= valueEnd)
            break;
        // The "\n" that ends the entry may lie in the whitespace that closes the value; the
        // newline that ends the resource's last line is none.
        std::size_t sep = d.find('\n', pos);
        if (sep != kNone && logical.to[sep] - logical.from[sep] != 2)
            sep = kNone;
        const std::size_t pieceEnd = std::min(sep, valueEnd);
        std::size_t end = pieceEnd;
        while (end > pos && IsSpace(d[end - 1]))
            --end;

        EntryPlace entry;
        entry.contentBegin = logical.from[pos];
        entry.contentEnd = logical.to[end - 1];
        if (sep != kNone) {
            entry.sepBegin = logical.from[sep];
            entry.sepEnd = logical.to[sep];
        }
        std::size_t k = pos;
        if (d[k] == '-') {
            entry.program.enabled = false;
            entry.dash = logical.from[k];
            ++k;
            while (k < end && IsSpace(d[k]))
                ++k;
        }
        std::size_t word = k;
        while (word < end && d[word] != ':' && d[word] != '"' && !IsSpace(d[word]))
            ++word;
        if (word < end && d[word] == ':') {
            entry.program.visual = d.substr(k, word - k);
            k = word + 1;
            while (k < end && IsSpace(d[k]))
                ++k;
        }
        if (k < end && d[k] == '"') {
            const std::size_t close = d.find('"', k + 1);
            if (close == std::string::npos || close >= end) {
                entry.openQuote = true;
                k = end;
            } else {
                entry.program.name = d.substr(k + 1, close - k - 1);
                k = close + 1;
                while (k < end && IsSpace(d[k]))
                    ++k;
            }
        }
        entry.program.command = d.substr(k, end - k);
        entries.push_back(std::move(entry));
        pos = sep == kNone ? valueEnd : sep + 1;
    }
    return entries;
}

std::size_t LineOf(const std::vector<PhysicalLine>& lines, std::size_t offset)
{
    auto it = std::upper_bound(
        lines.begin(), lines.end(), offset,
        [](std::size_t value, const PhysicalLine& line) { return value < line.begin; });
    return static_cast<std::size_t>(it - lines.begin()) - 1;
}

// The "programs:" resource of a parsed file: its logical line, or none, or an error when the file
// has more than one (xscreensaver would take the last; an edit of either could surprise).
struct ProgramsPlace {
    const LogicalLine* logical = nullptr;
    std::vector<EntryPlace> entries;
    std::string error;
};

ProgramsPlace FindPrograms(const ParsedFile& file, KeyStyle style)
{
    ProgramsPlace place;
    for (const LogicalLine& logical : file.logical) {
        if (logical.colon == kNone)
            continue;
        std::string_view key(logical.decoded);
        key = key.substr(logical.keyBegin, logical.colon - logical.keyBegin);
        if (!IsProgramsKey(key, style))
            continue;
        if (place.logical && style == KeyStyle::PreferencesFile) {
            place.error =
                LineError(logical.first, "a second \"programs:\" list (the first is on line " +
                                             std::to_string(place.logical->first + 1) + ")");
            return place;
        }
        place.logical = &logical;
    }
    if (!place.logical)
        return place;
    place.entries = ReadEntries(*place.logical);
    for (const EntryPlace& entry : place.entries) {
        if (entry.openQuote) {
            place.error =
                LineError(LineOf(file.lines, entry.contentBegin),
                          "a program's name in the \"programs:\" list has no closing quote");
            return place;
        }
    }
    return place;
}

// The file name of a command's program: "fishsaver" for "/usr/bin/fishsaver --root".
std::string_view ProgramOf(std::string_view command)
{
    std::size_t begin = 0;
    while (begin < command.size() && IsSpace(command[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < command.size() && !IsSpace(command[end]))
        ++end;
    std::string_view word = command.substr(begin, end - begin);
    if (const std::size_t slash = word.rfind('/'); slash != kNone)
        word.remove_prefix(slash + 1);
    return word;
}

bool RunsProgram(const XScreensaverProgram& program, std::string_view command)
{
    const std::string_view ours = ProgramOf(command);
    return !ours.empty() && ProgramOf(program.command) == ours;
}

XScreensaverEdit Failed(std::string error)
{
    XScreensaverEdit edit;
    edit.error = std::move(error);
    return edit;
}

XScreensaverEdit Unchanged(std::string_view text)
{
    XScreensaverEdit edit;
    edit.ok = true;
    edit.text = std::string(text);
    return edit;
}

XScreensaverEdit Changed(std::string text)
{
    XScreensaverEdit edit;
    edit.ok = true;
    edit.changed = true;
    edit.text = std::move(text);
    return edit;
}

// Pads from column `from` to column `to` with tabs of eight columns, then spaces, as
// xscreensaver's own writer does.
void PadTo(std::string& out, std::size_t from, std::size_t to)
{
    const std::size_t lastTab = to / 8 * 8;
    while (from < lastTab) {
        out.push_back('\t');
        from = (from / 8 + 1) * 8;
    }
    while (from < to) {
        out.push_back(' ');
        ++from;
    }
}

// The "programs:" resource of the system's defaults, written as ~/.xscreensaver writes it.
std::optional<std::string> ProgramsFromDefaults(std::string_view defaults)
{
    const ParsedFile file = Parse(defaults, KeyStyle::AppDefaults);
    if (!file.error.empty())
        return std::nullopt;
    const ProgramsPlace place = FindPrograms(file, KeyStyle::AppDefaults);
    if (!place.logical)
        return std::nullopt;
    const LogicalLine& logical = *place.logical;
    const std::size_t afterColon = logical.to[logical.colon];
    const PhysicalLine& last = file.lines[logical.last];
    std::string block = "programs:";
    block.append(defaults.substr(afterColon, last.end - afterColon));
    block.push_back('\n');
    return block;
}

// Appends `entry` after the last entry of a list that is known to have no entry of ours.
std::string AppendEntry(std::string_view text, const ParsedFile& file, const ProgramsPlace& place,
                        const XScreensaverEntry& entry)
{
    const LogicalLine& logical = *place.logical;
    // The line that holds the end of the list's last entry (or the "programs:" line itself).
    std::size_t anchor = logical.to[logical.colon];
    bool separated = true; // the last entry already ends in "\n" (or there is none)
    if (!place.entries.empty()) {
        const EntryPlace& last = place.entries.back();
        separated = last.sepEnd != kNone;
        anchor = separated ? last.sepEnd : last.contentEnd;
    }
    const std::size_t p = LineOf(file.lines, anchor - 1);
    const PhysicalLine& line = file.lines[p];
    const bool continues = p < logical.last;

    std::string result(text.substr(0, line.begin));
    std::string_view held = text.substr(line.begin, line.end - line.begin);
    if (continues) {
        // "...   \" goes on into more lines: give the last entry its "\n" before the mark, and
        // let our line go on into what followed.
        if (!separated) {
            result.append(held.substr(0, held.size() - 1));
            result.append("\\n\\");
        } else {
            result.append(held);
        }
        result.append(text.substr(line.end, line.next - line.end));
        result.append(FormatXScreensaverEntry(entry, true));
        result.push_back('\n');
    } else {
        result.append(held);
        if (!place.entries.empty() && !separated)
            result.append(" \\n\\");
        else if (place.entries.empty())
            result.append(" \\");
        else
            result.append("\\");
        result.push_back('\n');
        result.append(FormatXScreensaverEntry(entry, false));
        result.push_back('\n');
    }
    result.append(text.substr(line.next));
    return result;
}

// Removes one entry from the text. The lines that hold nothing but the entry go; an entry that
// shares its line with others is cut out of it together with one "\n".
std::string CutEntry(std::string_view text, const ParsedFile& file, const ProgramsPlace& place,
                     std::size_t index)
{
    const LogicalLine& logical = *place.logical;
    const EntryPlace& entry = place.entries[index];
    const bool separated = entry.sepEnd != kNone;
    const std::size_t end = separated ? entry.sepEnd : entry.contentEnd;
    const std::size_t firstLine = LineOf(file.lines, entry.contentBegin);
    const std::size_t lastLine = LineOf(file.lines, end - 1);
    const PhysicalLine& first = file.lines[firstLine];
    const PhysicalLine& last = file.lines[lastLine];
    const bool lastContinues = lastLine < logical.last;

    std::string_view before = text.substr(first.begin, entry.contentBegin - first.begin);
    std::string_view after = text.substr(end, last.end - end);
    if (lastContinues)
        after.remove_suffix(1); // the continuation mark
    const bool ownsLines = firstLine > logical.first && IsBlank(before) && IsBlank(after);

    std::string result;
    if (ownsLines) {
        result.append(text.substr(0, first.begin));
        // When these lines close the list, the line before them still ends in "\": an empty line
        // in their place keeps that from running on into the next resource.
        if (!lastContinues)
            result.append(text.substr(last.end, last.next - last.end));
        result.append(text.substr(last.next));
        return result;
    }
    std::size_t cutBegin = entry.contentBegin;
    std::size_t cutEnd = end;
    while (separated && cutEnd < last.end && (text[cutEnd] == ' ' || text[cutEnd] == '\t'))
        ++cutEnd; // the space before the next entry on the line goes with the "\n"
    if (!separated && index > 0)
        cutBegin = place.entries[index - 1].sepBegin;
    result.append(text.substr(0, cutBegin));
    result.append(text.substr(cutEnd));
    return result;
}

}

XScreensaverProgramsList ReadXScreensaverPrograms(std::string_view fileText)
{
    XScreensaverProgramsList list;
    const ParsedFile file = Parse(fileText, KeyStyle::PreferencesFile);
    if (!file.error.empty()) {
        list.error = file.error;
        return list;
    }
    const ProgramsPlace place = FindPrograms(file, KeyStyle::PreferencesFile);
    if (!place.error.empty()) {
        list.error = place.error;
        return list;
    }
    list.ok = true;
    list.present = place.logical != nullptr;
    for (const EntryPlace& entry : place.entries)
        list.programs.push_back(entry.program);
    return list;
}

XScreensaverEdit AddXScreensaverProgram(std::string_view fileText, std::string_view systemDefaults,
                                        const XScreensaverEntry& entry)
{
    const ParsedFile file = Parse(fileText, KeyStyle::PreferencesFile);
    if (!file.error.empty())
        return Failed(file.error);
    const ProgramsPlace place = FindPrograms(file, KeyStyle::PreferencesFile);
    if (!place.error.empty())
        return Failed(place.error);

    const auto ours = [&](const EntryPlace& e) { return RunsProgram(e.program, entry.command); };
    if (std::any_of(place.entries.begin(), place.entries.end(),
                    [&](const EntryPlace& e) { return ours(e) && e.program.enabled; }))
        return Unchanged(fileText);
    for (const EntryPlace& e : place.entries) {
        if (ours(e)) {
            std::string text(fileText);
            text[e.dash] = ' ';
            return Changed(std::move(text));
        }
    }

    // Our line has to start a line of its own: a last line without its newline gets one, and a
    // last line that ends in "\" (going on into nothing) is closed by an empty line.
    if (!fileText.empty()) {
        const PhysicalLine& last = file.lines.back();
        const bool openEnd =
            last.HasNewline() && last.end > last.begin && fileText[last.end - 1] == '\\';
        if (!last.HasNewline() || openEnd) {
            XScreensaverEdit edit =
                AddXScreensaverProgram(std::string(fileText) + "\n", systemDefaults, entry);
            edit.changed = edit.ok;
            return edit;
        }
    }

    if (!place.logical) {
        // No list of the user's own: xscreensaver uses the system's, so that one is the start.
        const std::optional<std::string> defaults = ProgramsFromDefaults(systemDefaults);
        if (!defaults)
            return Failed("the system's defaults have no \"programs:\" list to start from");
        std::string text = fileText.empty() ? std::string(kNewFileHeader) : std::string(fileText);
        text.append(*defaults);
        XScreensaverEdit edit = AddXScreensaverProgram(text, systemDefaults, entry);
        edit.changed = edit.ok;
        return edit;
    }
    return Changed(AppendEntry(fileText, file, place, entry));
}

XScreensaverEdit RemoveXScreensaverProgram(std::string_view fileText, std::string_view command)
{
    std::string text(fileText);
    bool changed = false;
    // One entry at a time, reading the file again after each cut: the places of the next entry
    // are then exactly those of the text at hand.
    for (;;) {
        const ParsedFile file = Parse(text, KeyStyle::PreferencesFile);
        if (!file.error.empty())
            return Failed(file.error);
        const ProgramsPlace place = FindPrograms(file, KeyStyle::PreferencesFile);
        if (!place.error.empty())
            return Failed(place.error);
        if (!place.logical)
            break;
        const auto it =
            std::find_if(place.entries.begin(), place.entries.end(),
                         [&](const EntryPlace& e) { return RunsProgram(e.program, command); });
        if (it == place.entries.end())
            break;
        text = CutEntry(text, file, place, static_cast<std::size_t>(it - place.entries.begin()));
        changed = true;
    }
    return changed ? Changed(std::move(text)) : Unchanged(fileText);
}

std::string FormatXScreensaverEntry(const XScreensaverEntry& entry, bool continued)
{
    std::string line;
    std::size_t column = 0;
    if (!entry.name.empty()) {
        const std::size_t quoted = entry.name.size() + 2;
        if (quoted < 32) {
            const std::size_t target = quoted + 2 <= 32 ? 32 - quoted - 2 : 0;
            PadTo(line, 0, target);
            column = target;
        } else {
            line.push_back(' ');
            column = 1;
        }
        line += '"' + entry.name + '"';
        column += quoted;
        line.push_back(' ');
        ++column;
    }
    if (column < 32) {
        PadTo(line, column, 32);
        column = 32;
    }
    line += entry.command;
    column += entry.command.size();
    if (continued) {
        if (column < 75)
            PadTo(line, column, 75);
        line += " \\n\\";
    }
    return line;
}

bool IsPlainCommandWord(std::string_view word)
{
    if (word.empty())
        return false;
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("_./+,:@%=-").find(c) != kNone;
    });
}

}
