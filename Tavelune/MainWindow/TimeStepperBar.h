#pragma once

#include <QWidget>

namespace MoreUI {
class StyledButton;
}

namespace Tavelune {

class MainViewModel;

// Minus and plus: five minutes off or on the countdown, also on the Left and
// Right Arrow keys while the bar is on screen. A button is disabled while its
// step would change nothing (at the limits of the length, or of what a running
// countdown has left); its key then does nothing.
class TimeStepperBar final : public QWidget
{
    Q_OBJECT
public:
    explicit TimeStepperBar(MainViewModel &model, QWidget *parent = nullptr);

    MoreUI::StyledButton *minusButton() const { return m_minus; }
    MoreUI::StyledButton *plusButton() const { return m_plus; }

private:
    void refresh();

    MainViewModel &m_model;
    MoreUI::StyledButton *m_minus;
    MoreUI::StyledButton *m_plus;
};

} // namespace Tavelune
