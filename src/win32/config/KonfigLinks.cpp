// SPDX-License-Identifier: MIT
#include "win32/config/KonfigLinks.h"

#include <windows.h>

#include <shellapi.h>

namespace fish::win32 {

// The opener hands the target to the shell's "open" verb, so the system picks the program.
void OpenWithShell(void* owner, const std::string& target)
{
    ShellExecuteA(static_cast<HWND>(owner), "open", target.c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

}
