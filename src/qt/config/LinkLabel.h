// SPDX-License-Identifier: MIT
#pragma once

// A label that reads as a link (blue, underlined) and reports a click of the left mouse button:
// pressed and released over the label.

#include <QLabel>

namespace fish {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ShowAsLink();

    bool pressed_ = false;
};

}
