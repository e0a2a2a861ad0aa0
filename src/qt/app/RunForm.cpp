// SPDX-License-Identifier: MIT
#include "core/assets/AssetCatalog.h"
#include "core/report/Report.h"
#include "qt/app/Roads.h"
#include "qt/app/SingleInstance.h"

#include <QApplication>

#include <cstdlib>
#include <future>

namespace fish {

namespace {

bool HasDisplay()
{
    // A Wayland session's dialog goes through Qt's Wayland plugin.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0')
            return true;
    }
    return false;
}

}

int RunForm(FormKind kind, const std::string& previewWindow, int& argc, char** argv)
{
    if (!previewWindow.empty()) {
        if (FindRunningInstance())
            return 0; // the other copy raises its window; this one quits quietly
        return PaintPreview(previewWindow, argc, argv);
    }

    // One copy at a time shows a window: the claim is taken at once and held until the process
    // ends, so copies started together never both get past here.
    const InstanceClaim claim;
    if (claim.Result() == InstanceClaim::State::HeldByOther) {
        RaiseRunningInstance(); // the holder raises its window; this copy quits quietly
        return 0;
    }
    if (claim.Result() == InstanceClaim::State::Unavailable && FindRunningInstance())
        return 0;

    if (!HasDisplay()) {
        ReportError(
            "there is no display to show the saver on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set).\n"
            "To see the scene without a display, render frames to PNG files:\n"
            "  fishsaver --render DIR --frames 100\n");
        return 1;
    }

    // The scene's sprites are decoded on another core while the display is switched.
    if (kind == FormKind::FishSaver) {
        const std::future<void> sprites = std::async(std::launch::async, [] { EmbeddedSprites(); });
        return RunFishSaver(argc, argv);
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fishsaver"));
    return RunKonfiguration();
}

}
