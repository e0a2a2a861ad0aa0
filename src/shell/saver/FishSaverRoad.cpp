// FIXME: placeholder until the saver window is built: a plain window that closes on a key.
#include "shell/app/Roads.h"
#include "shell/app/SingleInstance.h"

#include <QApplication>
#include <QLabel>

namespace fish {

int RunFishSaver()
{
    QLabel window(QStringLiteral("fishsaver: the saver window is not built yet."));
    window.setWindowTitle(QString::fromLatin1(kApplicationTitle));
    SingleInstanceListener listener([&window] { window.raise(); window.activateWindow(); });
    window.show();
    QApplication::exec();
    return 0;
}

}
