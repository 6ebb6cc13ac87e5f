#pragma once

#include <QWidget>

namespace MoreUI {
class StyledButton;
}

namespace Tavelune {

// Minus and plus: five minutes off or on the countdown, also on the Left and
// Right Arrow keys while the bar is on screen.
class TimeStepperBar final : public QWidget
{
    Q_OBJECT
public:
    explicit TimeStepperBar(QWidget *parent = nullptr);

    MoreUI::StyledButton *minusButton() const { return m_minus; }
    MoreUI::StyledButton *plusButton() const { return m_plus; }

private:
    MoreUI::StyledButton *m_minus;
    MoreUI::StyledButton *m_plus;
};

} // namespace Tavelune
