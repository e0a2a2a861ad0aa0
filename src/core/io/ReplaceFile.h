// SPDX-License-Identifier: MIT
#pragma once

// Writing a whole file so that a crash, a full disk or a refused write never leaves half of it.
//
// The new text goes to a temporary file in the same folder, reaches the disk, and is then renamed
// over the old file in one step: a reader sees the old file or the new one, nothing between. When
// the name is a symbolic link, the file it points to is replaced and the link stays. The file
// keeps its permission bits, and, when root writes a user's file, its owner, so that the user's
// own programs may still write it; a new file gets newMode.

#include "core/report/Result.h"

#include <string>
#include <string_view>

namespace fish {

Result<void> ReplaceFile(const std::string& path, std::string_view text, unsigned newMode = 0644);

}
