// SPDX-License-Identifier: MIT
#pragma once

// The files of assets/ are carried inside the program; the build generates the table behind this.

#include <span>
#include <string_view>

namespace fish {

// The bytes of the embedded file with this name (for example "fish1.png"), or an empty span when
// the program carries no such file.
std::span<const unsigned char> FindEmbeddedFile(std::string_view name);

}
