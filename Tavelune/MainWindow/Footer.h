#pragma once

#include "Tavelune/Timer/AppState.h"

#include <QWidget>

class QPushButton;

namespace Tavelune {

class FocusBreakSwitcher;
class MainViewModel;
class SoundPageSwitcherBar;
class TimeStepperBar;

// The strip under the timer. Its left part follows the timer: the stepper
// before and while a countdown runs (beside the focus/break switch, then the
// project picker), Stop and Restart while paused, the project picker after the
// time ran out. Its right part is always the page switcher.
class Footer final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stripHeight = 35;

    explicit Footer(MainViewModel &model, QWidget *parent = nullptr);

    // The left part on screen for the state.
    QWidget *statePart(AppState state) const { return m_parts[int(state)]; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *restartButton() const { return m_restart; }
    SoundPageSwitcherBar *switcherBar() const { return m_switcherBar; }
    FocusBreakSwitcher *focusBreakSwitcher() const { return m_switcher; }

    QSize sizeHint() const override { return { 392, stripHeight }; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void applyColours();

    MainViewModel &m_model;
    QWidget *m_parts[4] {};
    QPushButton *m_stop = nullptr;
    QPushButton *m_restart = nullptr;
    FocusBreakSwitcher *m_switcher = nullptr;
    SoundPageSwitcherBar *m_switcherBar;
    AppState m_shownState = AppState::idle;
};

} // namespace Tavelune
