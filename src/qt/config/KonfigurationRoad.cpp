// SPDX-License-Identifier: MIT
// The configuration road: the settings dialog is the process's one window; closing it ends the
// process.
#include "qt/config/Konfiguration.h"
#include "qt/app/Roads.h"
#include "qt/app/SingleInstance.h"

#include <QApplication>

namespace fish {

int RunKonfiguration()
{
    TKonfiguration Konfiguration;
    SingleInstanceListener listener([&Konfiguration] {
        Konfiguration.showNormal();
        Konfiguration.raise();
        Konfiguration.activateWindow();
    });
    QObject::connect(&Konfiguration, &QDialog::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    Konfiguration.show();
    QApplication::exec();
    return 0;
}

}
