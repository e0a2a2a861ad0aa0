// SPDX-License-Identifier: MIT
#include "qt/saver/InputWatcher.h"

#include <QEvent>
#include <QMouseEvent>

#include <cstdlib>

namespace fish {

InputWatcher::InputWatcher(QPoint startPos, QObject* parent)
    : QObject(parent)
    , startPos_(startPos)
{}

bool InputWatcher::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (std::abs(at.x() - startPos_.x()) > 5 || std::abs(at.y() - startPos_.y()) > 5)
            done_ = true;
        break;
    }
    case QEvent::KeyPress:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
        done_ = true;
        break;
    default:
        break;
    }
    return false;
}

}
