// SPDX-License-Identifier: MIT
#include "win32/app/SingleInstance.h"

#include "win32/app/Application.h"

namespace fish::win32 {

namespace {

// One name per session ("Local\"): the copies of one desktop.
constexpr const char* kMutexName = "Local\\TOLVA Fish Screensaver instance";
// A copy holds the lock only between its probe and its application window; a copy that takes
// longer than this is stuck, and the probe goes ahead without it.
constexpr DWORD kLockWait = 5000;

}

InstanceLock::InstanceLock()
{
    mutex_ = CreateMutexA(nullptr, FALSE, kMutexName);
    if (!mutex_)
        return;
    const DWORD waited = WaitForSingleObject(mutex_, kLockWait);
    // WAIT_ABANDONED: a copy died holding it; the lock is ours now all the same.
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

InstanceLock::~InstanceLock()
{
    Release();
    if (mutex_)
        CloseHandle(mutex_);
}

void InstanceLock::Release()
{
    if (held_)
        ReleaseMutex(mutex_);
    held_ = false;
}

HWND FindRunningInstanceWindow()
{
    return FindWindowA(kApplicationClass, kApplicationTitle);
}

bool FindRunningInstance()
{
    const HWND other = FindRunningInstanceWindow();
    if (!other)
        return false;
    const HWND main = ApplicationWindow::MainWindowOf(other);
    SetForegroundWindow(main && IsWindow(main) ? main : other);
    return true;
}

}
