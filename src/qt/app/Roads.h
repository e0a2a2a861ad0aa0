// SPDX-License-Identifier: MIT
#pragma once

// The roads the program can take once the command line is read. Each runs to its end and gives
// the process's exit code; none leads into another.

#include "core/commandline/CommandLine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fish {

// The application title: the caption of the program's message boxes.
inline constexpr const char* kApplicationTitle = "TOLVA Fish Screensaver";

enum class FormKind { FishSaver, Konfiguration };

// Runs the saver window or the settings dialog as the main window, or the preview painter when
// previewWindow (the host's preview window from the command line) is set. The single-instance
// probe runs first and may end the process.
int RunForm(FormKind kind, const std::string& previewWindow, int& argc, char** argv);

// The full-screen saver window and its main loop; it starts the QApplication itself, once the
// display is switched and the scene's first picture shown.
int RunFishSaver(int& argc, char** argv);

// The settings dialog, inside a running QApplication.
int RunKonfiguration();

// Paints the stored screenshot into the host's window named by windowText (decimal).
int PaintPreview(const std::string& windowText, int& argc, char** argv);

// The scene inside a screen-saver host's window (xscreensaver) or a window of its own.
// sketchedWindow: the window the launcher has already shown the first picture in.
int RunHostModule(const LaunchRequest& request, std::optional<std::uint64_t> sketchedWindow,
                  int& argc, char** argv);

// Writes frames of the scene as PNG files; needs no display.
int RunHeadlessRender(const LaunchRequest& request, int& argc, char** argv);

}
