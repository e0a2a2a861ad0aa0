// SPDX-License-Identifier: MIT
#include "OffscreenQt.h"

#include <QGuiApplication>

#include <cstdlib>

namespace fish {

// Creates the application once; later calls find it and return.
void EnsureOffscreenQt()
{
    if (QCoreApplication::instance())
        return;
    // Set before the constructor, which reads it to choose the platform.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static, since QGuiApplication refers to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "fishsaver_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

}
