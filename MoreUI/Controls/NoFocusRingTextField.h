#pragma once

#include <QLineEdit>

namespace MoreUI {

// A borderless line edit that draws no focus frame of its own and keeps
// Return to itself: Return is reported through submitted() and goes no
// further (no default button, no end of editing).
class NoFocusRingTextField final : public QLineEdit
{
    Q_OBJECT
public:
    explicit NoFocusRingTextField(QWidget *parent = nullptr);

signals:
    void submitted();
    void focusChanged(bool focused);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace MoreUI
