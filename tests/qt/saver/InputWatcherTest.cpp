// SPDX-License-Identifier: MIT
#include "qt/saver/InputWatcher.h"
#include "support/QtApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace fish {
namespace {

// Sends single Qt events past an InputWatcher and checks which of them make it report done. Each
// call of DoneAfter starts a fresh rule at pointer position 400, 300 and installs a fresh watcher
// on a plain QObject, so no case can affect the next. The last test calls the filter directly
// instead, because it needs the filter's return value and two events through the same watcher.
bool DoneAfter(QEvent&& event)
{
    test::EnsureApplication();
    QObject target;
    InputRule rule;
    rule.Start(ScreenPoint{400, 300});
    InputWatcher watcher(rule);
    target.installEventFilter(&watcher);
    QCoreApplication::sendEvent(&target, &event);
    return watcher.Done();
}

// Local, scene and global positions are the same point, so it makes no difference which one is
// read. Qt gives a move no causing button; the other types made here name the left one.
QMouseEvent MoveTo(int x, int y, Qt::MouseButtons buttons = Qt::NoButton,
                   QEvent::Type type = QEvent::MouseMove)
{
    return QMouseEvent(type, QPointF(x, y), QPointF(x, y), QPointF(x, y),
                       type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                       Qt::NoModifier);
}

TEST(InputWatcher, PointerMovesBeyondFivePixelsOnEitherAxisEndTheSaver)
{
    // Five pixels is the last offset tolerated: a move to 405, 305 goes on, one to 406, 300 ends
    // the run.
    const struct {
        int dx, dy;
        bool ends;
    } cases[] = {{0, 0, false}, {5, 5, false}, {-5, -5, false}, {5, -5, false}, {6, 0, true},
                 {0, 6, true},  {-6, 0, true}, {0, -6, true},   {6, 6, true}};
    for (auto c : cases)
        EXPECT_EQ(DoneAfter(MoveTo(400 + c.dx, 300 + c.dy)), c.ends) << c.dx << "," << c.dy;
}

TEST(InputWatcher, KeysAndLostActivationEndTheSaverButClicksDoNot)
{
    EXPECT_TRUE(DoneAfter(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a")));
    EXPECT_TRUE(DoneAfter(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier)));
    EXPECT_TRUE(DoneAfter(QEvent(QEvent::WindowDeactivate)));
    EXPECT_FALSE(DoneAfter(QEvent(QEvent::WindowActivate)));
    EXPECT_FALSE(DoneAfter(MoveTo(400, 300, Qt::LeftButton, QEvent::MouseButtonPress)));
    EXPECT_FALSE(DoneAfter(MoveTo(400, 300, Qt::NoButton, QEvent::MouseButtonRelease)));
    EXPECT_FALSE(DoneAfter(QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a")));
}

TEST(InputWatcher, StaysDoneAndLetsEveryEventThrough)
{
    test::EnsureApplication();
    QObject target;
    InputRule rule;
    rule.Start(ScreenPoint{10, 10});
    InputWatcher watcher(rule);
    QMouseEvent far = MoveTo(100, 100);
    EXPECT_FALSE(watcher.eventFilter(&target, &far)) << "the event must go on to its window";
    // This event lies on the start point and would not end a run by itself, so Done() can only be
    // true because the far move was remembered.
    QMouseEvent back = MoveTo(10, 10);
    watcher.eventFilter(&target, &back);
    EXPECT_TRUE(watcher.Done());
}

}
}
