// SPDX-License-Identifier: MIT
// The configuration road: the settings dialog as the program's main window.

#include "win32/app/Roads.h"
#include "win32/config/TKonfiguration.h"

namespace fish::win32 {

int RunKonfiguration(ApplicationWindow& application, HWND owner)
{
    TKonfiguration dialog(owner ? owner : application.Handle(), owner != nullptr);
    application.SetMainWindow(dialog.Handle());
    return dialog.Run();
}

}
