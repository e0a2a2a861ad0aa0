// SPDX-License-Identifier: MIT
#pragma once

// The two 8-bit encodings the Windows program meets. Its window texts, command line and settings
// values are in the system's code page, as the "A" functions give them; the core takes file
// names as UTF-8. Names go from one to the other where they cross, so a folder such as
// C:\Users\Müller\AppData\Roaming works whatever the code page.

#include <string>
#include <string_view>

namespace fish::win32 {

// Text in the system's code page as UTF-8.
std::string Utf8FromAnsi(std::string_view text);

// UTF-8 text in the system's code page (characters it lacks become its best fit or "?").
std::string AnsiFromUtf8(std::string_view text);

// UTF-8 text as UTF-16, for the "W" functions.
std::wstring WideFromUtf8(std::string_view text);

// UTF-16 text as UTF-8.
std::string Utf8FromWide(std::wstring_view text);

}
