// SPDX-License-Identifier: MIT
#include "qt/saver/InputWatcher.h"

#include "core/saver/InputRule.h"

#include <QEvent>
#include <QMouseEvent>

namespace fish {

InputWatcher::InputWatcher(QPoint startPos, QObject* parent)
    : QObject(parent)
    , startPos_(startPos)
{}

bool InputWatcher::eventFilter(QObject*, QEvent* event)
{
    if (held_)
        return false;
    SaverInput input;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        input = {InputKind::PointerMove, {at.x(), at.y()}};
        break;
    }
    case QEvent::KeyPress:
        input.Kind = InputKind::KeyPress;
        break;
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
        input.Kind = InputKind::Deactivation;
        break;
    default:
        return false;
    }
    if (EndsRun(input, {startPos_.x(), startPos_.y()}))
        done_ = true;
    return false;
}

}
