// SPDX-License-Identifier: MIT
#pragma once

// The one QApplication that Qt tests in a test program share; made on first use. Sound goes to
// SDL's dummy driver unless a test says otherwise.

#include <QApplication>

#include <cstdlib>

namespace fish::test {

inline QApplication& EnsureApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static int argc = 1;
    static char name[] = "fishsaver-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}
