// SPDX-License-Identifier: MIT
#pragma once

// The program starts in two steps. "fishsaver" is a small launcher without the toolkit, which
// loads in a few milliseconds where the whole program takes tens: for a host's window it shows
// the scene's first picture at once, then it becomes the program proper, "fishsaver-app" (exec:
// the same process, the same arguments), which prepares the art and runs the scene on. The
// launcher adds "--seed" with the seed it drew the picture with, so the scene goes on from that
// very picture, and names the window it drew into in the environment variable below. The program
// proper takes the variable out of its environment at once, so nothing it starts sees it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fish {

inline constexpr const char* kLauncherName = "fishsaver";
inline constexpr const char* kAppProgramName = "fishsaver-app";
inline constexpr const char* kSketchShownVariable = "FISHSAVER_SKETCH_SHOWN";

// The variable's value for a first picture shown in `window`.
std::string SketchShownValue(std::uint64_t window);

// The window a first picture was shown in, from the variable's value; nothing for an empty or
// damaged value (the program proper then shows its own).
std::optional<std::uint64_t> ReadSketchShown(std::string_view value);

}
