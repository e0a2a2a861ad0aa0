// SPDX-License-Identifier: MIT
#include "qt/saver/EventRest.h"

#include "qt/app/StopSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>
#include <vector>

namespace fish {

bool RestOnEvents(std::chrono::milliseconds pause, StopSignals* stop,
                  const std::function<bool()>& over, std::span<const int> wakeFds)
{
    const QDeadlineTimer deadline(pause, Qt::PreciseTimer);
    // The timer wakes the event loop at the pause's end, the notifier on a stop signal: without
    // them a wait for more events could outlast both.
    QTimer end;
    end.setSingleShot(true);
    end.setTimerType(Qt::PreciseTimer);
    std::unique_ptr<QSocketNotifier> stopWatch;
    if (stop && stop->WakeFd() >= 0)
        stopWatch = std::make_unique<QSocketNotifier>(stop->WakeFd(), QSocketNotifier::Read);
    bool woken = false;
    std::vector<std::unique_ptr<QSocketNotifier>> watches;
    for (const int fd : wakeFds) {
        watches.push_back(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read));
        QObject::connect(watches.back().get(), &QSocketNotifier::activated,
                         [&woken] { woken = true; });
    }
    for (;;) {
        if (stop && stop->Received())
            return true;
        if (woken || over())
            return false;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return false;
        end.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

}
