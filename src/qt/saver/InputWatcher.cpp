// SPDX-License-Identifier: MIT
#include "qt/saver/InputWatcher.h"

#include <QEvent>
#include <QMouseEvent>

namespace fish {

// Translates the few Qt events that may end the saver into SaverInput values and hands them to the
// run's rule, which alone decides; other events are passed over.
InputWatcher::InputWatcher(InputRule& rule, QObject* parent)
    : QObject(parent)
    , rule_(rule)
{}

bool InputWatcher::eventFilter(QObject*, QEvent* event)
{
    SaverInput input;
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Rounded to whole pixels: (10.6, 20.2) reaches the rule as (11, 20).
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
    rule_.Take(input);
    return false;
}

}
