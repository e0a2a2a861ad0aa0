// SPDX-License-Identifier: MIT
#pragma once

// A framed group of radio buttons in one column with a single selection index.
//
// The buttons are numbered from 0 at the top; the index is -1 while none is selected, which is
// how the group starts. Setting the index clamps it to -1 .. count - 1. Click() is emitted each
// time a button becomes the selected one, whether the user picked it (mouse or arrow keys) or the
// program set the index; picking the button that is already selected emits nothing.

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QRadioButton;

namespace fish {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    int Count() const { return static_cast<int>(buttons_.size()); }

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ArrangeButtons();
    void TabStopAt(QRadioButton* selected);

    std::vector<QRadioButton*> buttons_;
};

}
