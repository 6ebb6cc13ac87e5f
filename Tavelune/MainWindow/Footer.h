#pragma once

#include "Tavelune/Timer/AppState.h"

#include <QPointer>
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
// time ran out. Its right part is always the page switcher. The focus never
// falls out of it: when the control that has it is hidden or disabled, the
// nearest control of its part takes it, or else the fallback control.
class Footer final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int stripHeight = 35;

    explicit Footer(MainViewModel &model, QWidget *parent = nullptr);
    ~Footer() override;

    // The left part on screen for the state.
    QWidget *statePart(AppState state) const { return m_parts[int(state)]; }
    QPushButton *stopButton() const { return m_stop; }
    QPushButton *restartButton() const { return m_restart; }
    SoundPageSwitcherBar *switcherBar() const { return m_switcherBar; }
    FocusBreakSwitcher *focusBreakSwitcher() const { return m_switcher; }
    // The control outside the strip that takes the focus when its part goes.
    void setFocusFallback(QWidget *control) { m_focusFallback = control; }

    QSize sizeHint() const override { return { 392, stripHeight }; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void applyColours();
    void keepFocus(QWidget *old, QWidget *now);
    // The control that takes the focus from `lost`; null when none can.
    QWidget *focusHeir(const QWidget &lost) const;

    MainViewModel &m_model;
    QWidget *m_parts[4] {};
    QPushButton *m_stop = nullptr;
    QPushButton *m_restart = nullptr;
    FocusBreakSwitcher *m_switcher = nullptr;
    SoundPageSwitcherBar *m_switcherBar;
    AppState m_shownState = AppState::idle;
    QPointer<QWidget> m_focusFallback;
};

} // namespace Tavelune
