// SPDX-License-Identifier: MIT
#pragma once

// The "programs:" list of an xscreensaver preferences file (~/.xscreensaver), edited as text.
//
// The file is read the way xscreensaver reads it: a line ending in a backslash goes on in the
// next line, "\n" inside a value separates the list's entries, lines starting with "#", "!" or
// ";" are comments, every other line is "name: value". An entry is
//     [-] [VISUAL:] ["Pretty name"] command arguments...
// where a leading "-" turns the entry off and VISUAL (such as "GL") picks the X visual.
//
// Adding and removing an entry change only the lines of that entry (and, where the list has to
// go on past its old last entry, the continuation marks of that one line); every other byte of
// the file stays as it was. A file that xscreensaver itself would find damaged, or that is
// ambiguous to edit, is refused with the line it trips on.

#include <string>
#include <string_view>
#include <vector>

namespace fish {

// One entry of the list.
struct XScreensaverProgram {
    bool enabled = true;
    std::string visual;  // "GL", or empty
    std::string name;    // the pretty name between the quotes, or empty
    std::string command; // the command line, without surrounding whitespace
};

// A list read from a file, or why it could not be read.
struct XScreensaverProgramsList {
    bool ok = false;
    bool present = false; // the file has a "programs:" resource at all
    std::vector<XScreensaverProgram> programs;
    std::string error; // with !ok: "line N: what is wrong"
};

// What an edit gives: the new text of the whole file, or why the file was left alone.
struct XScreensaverEdit {
    bool ok = false;
    bool changed = false; // false: the file already was as asked
    std::string text;     // with ok: the file's new text (the old one when nothing changed)
    std::string error;    // with !ok: "line N: what is wrong"
};

// The entry to add: its pretty name and its command ("fishsaver --root").
struct XScreensaverEntry {
    std::string name;
    std::string command;
};

// Reads the "programs:" list of a ~/.xscreensaver file's text.
XScreensaverProgramsList ReadXScreensaverPrograms(std::string_view fileText);

// Adds `entry` as the last entry of the list, after every existing one, so that the numbers of
// the entries already there (which "selected:" refers to) stay the same. An entry that runs the
// same program (the same file name as the first word of entry.command) counts as ours: when
// one is on, nothing changes; when all of ours are off, the first one is turned on.
//
// When the file has no "programs:" list (an empty text stands for a missing file), the list of
// the system's defaults (the text of xscreensaver's app-defaults file) is copied in first, as
// xscreensaver would otherwise use that one; a missing file gets a short comment at its top.
XScreensaverEdit AddXScreensaverProgram(std::string_view fileText, std::string_view systemDefaults,
                                        const XScreensaverEntry& entry);

// Removes every entry that runs the program named by the first word of `command`.
XScreensaverEdit RemoveXScreensaverProgram(std::string_view fileText, std::string_view command);

// The entry's line as xscreensaver's own settings program lays it out: the name ending at
// column 30, the command from column 32, the "\n\" continuation at column 76 when
// `continued` is true.
std::string FormatXScreensaverEntry(const XScreensaverEntry& entry, bool continued);

// True when `word` can stand in a programs list as it is: xscreensaver runs entries through
// the shell, so only letters, digits and "_./+,:@%=-" are taken, never a space, a quote or a
// shell character.
bool IsPlainCommandWord(std::string_view word);

}
