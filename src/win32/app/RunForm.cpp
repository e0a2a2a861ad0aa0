// SPDX-License-Identifier: MIT
#include "core/settings/ProfileInteger.h"
#include "win32/app/Roads.h"
#include "win32/app/SingleInstance.h"

#include <commctrl.h>

#include <optional>

namespace fish::win32 {

// Probes and makes the application window under one lock, which the inner block ends before the
// form runs, while the optional outside that block keeps the window until the form returns.
int RunForm(FormKind kind, const std::string& previewWindow, HWND owner)
{
    std::optional<ApplicationWindow> application;
    {
        InstanceLock lock;
        if (FindRunningInstance())
            return 0; // the other copy comes forward; this one quits quietly
        if (!previewWindow.empty()) {
            // Released before painting, so that other copies do not wait for the lock while the
            // preview runs.
            lock.Release();
            return PaintPreview(previewWindow);
        }
        application.emplace(); // from here on a probing copy finds this one
    }
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    return kind == FormKind::FishSaver ? RunFishSaver(*application)
                                       : RunKonfiguration(*application, owner);
}

bool ReadHandleText(const std::string& text, HWND& handle)
{
    // When the parse fails, handle keeps the caller's value.
    const std::optional<std::int32_t> value = ParseProfileInteger(text);
    if (!value)
        return false;
    // Handles are 32-bit values, sign-extended on 64-bit Windows.
    handle = reinterpret_cast<HWND>(static_cast<LONG_PTR>(*value));
    return true;
}

HWND DialogOwnerOf(const std::string& modeSwitch)
{
    // "C:1234" passes and leaves "1234" from index 2; "C:" alone is too short.
    if (modeSwitch.size() < 3 || modeSwitch[1] != ':')
        return nullptr;
    HWND owner = nullptr;
    // A well-formed number may still name no existing window.
    if (!ReadHandleText(modeSwitch.substr(2), owner) || !IsWindow(owner))
        return nullptr;
    return owner;
}

}
