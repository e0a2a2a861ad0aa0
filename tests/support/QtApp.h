#pragma once

// The one QApplication that Qt tests in a test program share; made on first use.

#include <QApplication>

namespace fish::test {

inline QApplication& EnsureApplication()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "fishsaver-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}
