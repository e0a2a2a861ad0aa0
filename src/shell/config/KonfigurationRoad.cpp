// FIXME: placeholder until the settings dialog is built: a plain window that closes on a key.
#include "shell/app/Roads.h"
#include "shell/app/SingleInstance.h"

#include <QApplication>
#include <QLabel>

namespace fish {

int RunKonfiguration()
{
    QLabel window(QStringLiteral("fishsaver: the settings dialog is not built yet."));
    window.setWindowTitle(QString::fromLatin1(kApplicationTitle));
    SingleInstanceListener listener([&window] { window.raise(); window.activateWindow(); });
    window.show();
    QApplication::exec();
    return 0;
}

}
