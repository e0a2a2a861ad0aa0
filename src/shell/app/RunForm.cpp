/*
 * Takes a start through its checks in a fixed order: a copy already running, a preview window to
 * paint, a missing display, and last the saver or the settings dialog. The Qt application is made
 * just for that last step, since its constructor ends the process when it cannot reach a display.
 */
#include "shell/app/Roads.h"
#include "shell/app/SingleInstance.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace fish {

namespace {

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A chosen Qt platform is enough without DISPLAY, as with "offscreen"; a variable set to
    // nothing counts as not set.
    return (display && display[0] != '\0') || (platform && platform[0] != '\0');
}

}

int RunForm(FormKind kind, const std::string& previewWindow, int& argc, char** argv)
{
    if (FindRunningInstance())
        return 0; // the other copy raises its window; this one quits quietly

    if (!previewWindow.empty())
        return PaintPreview(previewWindow, argc, argv);

    if (!HasDisplay()) {
        std::fputs("fishsaver: there is no display to show the saver on (DISPLAY is not set).\n"
                   "To see the scene without a display, render frames to PNG files:\n"
                   "  fishsaver --render DIR --frames 100\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("fishsaver"));
    return kind == FormKind::FishSaver ? RunFishSaver() : RunKonfiguration();
}

}
