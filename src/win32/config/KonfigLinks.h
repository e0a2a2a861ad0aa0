// SPDX-License-Identifier: MIT
#pragma once

// How the About box's links are opened; the texts themselves come from core/links/MakerLinks,
// composed exactly as the shell's "open" is to see them.

#include "core/links/MakerLinks.h"

#include <functional>
#include <string>

namespace fish::win32 {

// Something that opens a link target; its result is not examined.
using LinkOpener = std::function<void(void* owner, const std::string& target)>;

// ShellExecuteA with the verb "open", no parameters, no folder, SW_SHOWNORMAL, owned by owner
// (an HWND).
void OpenWithShell(void* owner, const std::string& target);

}
