// SPDX-License-Identifier: MIT
#pragma once

// The roads of the Windows program once the command line is read. Each runs to its end and gives
// the process's exit code; none leads into another.

#include "win32/app/Application.h"

#include <windows.h>

#include <string>

namespace fish::win32 {

enum class FormKind { FishSaver, Konfiguration };

// The single-instance probe first (it may end the road with 0), then the preview painter when
// previewWindow (argument 2 of "/p") is not empty, else the saver window or the settings dialog as
// the main window. owner is the window that owns the dialog ("/c:HWND"), or null.
int RunForm(FormKind kind, const std::string& previewWindow = {}, HWND owner = nullptr);

// The full-screen saver, to its end; the exit code of its run (core/app/ExitCode.h).
int RunFishSaver(ApplicationWindow& application);

// The settings dialog, owned by owner when it is given.
int RunKonfiguration(ApplicationWindow& application, HWND owner);

// Paints the stored screenshot into the host's window named by windowText (decimal).
int PaintPreview(const std::string& windowText);

// The window handle in "/c:HWND" (the text after "C:" of the mode switch), or null when there
// is none or it is no number.
HWND DialogOwnerOf(const std::string& modeSwitch);

// The text of a handle on the command line as the run time reads an integer (decimal, or
// hexadecimal behind "$" or "0x"); false when it is no number.
bool ReadHandleText(const std::string& text, HWND& handle);

}
