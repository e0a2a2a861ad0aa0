// SPDX-License-Identifier: MIT
#pragma once

// What the command line asks of the program.
//
// A desktop host starts a screen saver with a one-letter switch: "S" runs the saver, "C" opens
// the settings dialog, "P <window>" paints a preview into the host's window, "L" does nothing.
// Case does not matter, one leading "-" or "/" is ignored, and only the first letter counts
// ("/c:1234" is "C"). No argument, or any other letter, runs the saver.
//
// Before that table, a few long options are recognised, each with one or two leading dashes:
// the options of the xscreensaver host ("--root", "--window-id ID", "--window"), the headless
// render ("--render DIR"), the joining of xscreensaver's list ("--register", "--unregister"), and
// the idle watcher ("--idle [MINUTES]" and "--lock-after MINUTES", with "--register-idle" and
// "--unregister-idle" for its autostart entry). Anything else, "--p" included, goes to the table as before. The settings may
// be given as options too (core/commandline/SettingOptions.h); one first on the line chooses the
// host module.

#include "core/commandline/SettingOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fish {

enum class Road {
    None,          // "L": the process ends at once
    Saver,         // the full-screen saver
    Configuration, // the settings dialog
    Preview,       // the stored picture, painted into the host's preview window
    HostModule,    // the scene inside a window that a screen-saver host gives (or one of our own)
    Render,        // frames of the scene written to PNG files, no display needed
    Help,          // the usage text
    Register,      // add the saver to the user's xscreensaver list of display modules
    Unregister,    // take it out of that list again
    Error,         // a long option with a missing or unreadable value
    // The resident idle watcher that starts the saver, and its XDG autostart entry (add, remove).
    Idle,
    RegisterIdle,
    UnregisterIdle,
};

enum class HostTarget {
    Root,     // XSCREENSAVER_WINDOW when set, else the root window
    WindowId, // the window named by --window-id
    OwnWindow // an ordinary window of the module's own
};

struct LaunchRequest {
    Road road = Road::Saver;
    std::string previewWindow; // argument 2 with "P", unchanged (possibly empty)
    HostTarget hostTarget = HostTarget::Root;
    std::optional<std::uint64_t> windowId; // --window-id
    std::string renderDir;                 // --render
    int renderFrames = 1;                  // --frames
    std::int32_t renderWidth = 800;        // --size WxH: the picture's size
    std::int32_t renderHeight = 600;
    std::optional<std::uint32_t> seed; // --seed: replaces the clock seed
    std::optional<double> idleMinutes; // --idle MINUTES; none: the settings file's
    std::optional<double> lockAfterMinutes; // --lock-after MINUTES; none: the settings file's
    std::string error;                 // what was wrong, with Road::Error
    SettingOverrides settings;         // --speed, --no-diver, --fps and the like
};

// Argument 1 with its ASCII letters upper-cased, less one leading "-" or "/".
std::string ModeSwitchOf(std::string_view argument);

// Reads the arguments after the program name. Empty arguments are skipped first, as the
// platform's own argument splitting does, so a pair of quotes never counts as argument 1.
LaunchRequest ReadCommandLine(const std::vector<std::string>& arguments);

// A window id as hosts write it: decimal, or hexadecimal with "0x".
std::optional<std::uint64_t> ParseWindowId(std::string_view text);

// The largest side --size takes.
inline constexpr std::int32_t kMaxRenderSide = 8192;

// A picture size as "WIDTHxHEIGHT" ("1920x1080"), each side a whole number from 1 to
// kMaxRenderSide; nothing else.
struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
std::optional<PictureSize> ParsePictureSize(std::string_view text);

// The usage text for --help.
std::string UsageText();

}
