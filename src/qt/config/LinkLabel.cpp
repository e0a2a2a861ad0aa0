// SPDX-License-Identifier: MIT
#include "qt/config/LinkLabel.h"

#include <QEvent>
#include <QMouseEvent>

namespace fish {

// Styles a label as a link and turns a left-button press and release over it into clicked(). The
// press records its button in pressed_; the release reads that flag and then clears it.
LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    ShowAsLink();
}

void LinkLabel::ShowAsLink()
{
    // setFont sends a FontChange back to changeEvent; font() is underlined by then, so the handler
    // does not call this method again.
    QFont underlined = font();
    if (!underlined.underline()) {
        underlined.setUnderline(true);
        setFont(underlined);
    }
    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    setPalette(blue);
}

void LinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A font handed down by the parent replaces ours; keep the underline.
    if (event->type() == QEvent::FontChange && !font().underline())
        ShowAsLink();
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before pressed_ is cleared. A drag that ends outside the label emits nothing.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

}
