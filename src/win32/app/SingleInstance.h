// SPDX-License-Identifier: MIT
#pragma once

// Keeps a second copy of the program from starting while one shows its window.
//
// A copy that shows a window of its own (the saver or the settings dialog) makes the application
// window that the probe looks for: class "TApplication", titled "TOLVA Fish Screensaver". A new
// copy asks FindWindowA for it; when it is there, the other copy's main window is brought to the
// foreground and the new copy ends. The preview makes no such window, so it never answers.
//
// Probing and making the window are one step for all copies of the user's session: a named mutex
// is taken before the probe and let go only once this copy's application window exists (or this
// copy has decided to make none). Copies started at the same moment therefore find each other,
// and exactly one of them shows a window. The system lets go of the mutex of a copy that dies.

#include <windows.h>

namespace fish::win32 {

class InstanceLock {
public:
    // Takes the lock, waiting at most a few seconds for another copy that holds it.
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Lets go early: this copy's window can be found now, or it will make none.
    void Release();

private:
    HANDLE mutex_ = nullptr;
    bool held_ = false;
};

// The application window of another copy, or null when there is none.
HWND FindRunningInstanceWindow();

// Looks for another copy while `lock` is held. When one is found, its main window comes to the
// foreground and the result is true: this copy is to end with exit code 0, having shown nothing,
// read no settings and left the display alone.
bool FindRunningInstance();

}
