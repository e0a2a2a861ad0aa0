// SPDX-License-Identifier: MIT
#include "qt/config/RadioGroup.h"

#include <QEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>

namespace fish {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent)
{
    for (const QString& item : items) {
        auto* button = new QRadioButton(item, this);
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (!on)
                return;
            TabStopAt(button);
            emit Click();
        });
        buttons_.push_back(button);
    }
    ArrangeButtons();
}

int RadioGroup::ItemIndex() const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    }
    return -1;
}

void RadioGroup::SetItemIndex(int index)
{
    if (index < -1)
        index = -1;
    if (index > Count() - 1)
        index = Count() - 1;
    const int current = ItemIndex();
    if (index == current)
        return;
    if (index < 0) {
        // Auto-exclusive buttons refuse to clear the last checked one by themselves.
        QRadioButton* checked = buttons_[static_cast<std::size_t>(current)];
        checked->setAutoExclusive(false);
        checked->setChecked(false);
        checked->setAutoExclusive(true);
        TabStopAt(nullptr);
        return;
    }
    buttons_[static_cast<std::size_t>(index)]->setChecked(true);
}

QRadioButton* RadioGroup::Button(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

// Tab enters the group at its selected button, or at the first one while none is selected; the
// arrow keys move between the buttons.
void RadioGroup::TabStopAt(QRadioButton* selected)
{
    for (QRadioButton* button : buttons_) {
        const bool stop = !selected || button == selected;
        button->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void RadioGroup::changeEvent(QEvent* event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ArrangeButtons();
}

// The buttons share the frame's inside evenly, 8 pixels in from the left edge; what cannot be
// shared goes half above the first button. The inside is the style's: below the caption, within
// the frame.
void RadioGroup::ArrangeButtons()
{
    if (buttons_.empty())
        return;
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect inside =
        style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
    const int count = Count();
    const int room = std::max(0, inside.height());
    const int buttonHeight = room / count;
    const int top = inside.top() + (room % count) / 2;
    for (int i = 0; i < count; ++i)
        buttons_[static_cast<std::size_t>(i)]->setGeometry(8, top + i * buttonHeight, width() - 10,
                                                           buttonHeight);
}

}
