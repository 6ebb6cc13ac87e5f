#pragma once

#include "Tavelune/MainWindow/ConfirmationAlert.h"
#include "Tavelune/Timer/AppState.h"
#include "Tavelune/Timer/CountDownTimer.h"

#include "MoreUI/Helpers/AccessibleAnnouncer.h"

#include <QWidget>

#include <array>
#include <memory>

class QMenu;

namespace Tavelune {

class ClockView;
class HeaderDragArea;
class MainTimerView;
class MainViewModel;
class MainWindowVisibility;
class SmallTimerView;
class Stats;

// The left block of the panel's top row: the big countdown at the bottom-left
// and the clock over the small timer at the bottom-right, each a handle that
// drags the panel. While idle, a secondary click on the digits picks the
// duration; on the small timer it offers to delete the last session or reset
// today's time, after a confirmation, and shows today's and yesterday's totals.
// Assistive technologies read the block as one element named by what it says
// in words (accessibleSummary()); they are told of a new state at once, and of
// the running time at most once a minute.
class DisplayPanel final : public QWidget
{
    Q_OBJECT
public:
    // What the displays read besides the view model: the panel's visibility,
    // the statistics, the clock and the alert sound.
    struct Sources
    {
        MainWindowVisibility *visibility = nullptr;
        Stats *stats = nullptr;
        CountDownTimer::WallClock now = &CountDownTimer::systemNow;
        ConfirmationAlert::Sound alertSound = &ConfirmationAlert::playAlertSound;

        // The process's own.
        static Sources shared();
    };

    DisplayPanel(MainViewModel &wndModel, CountDownTimer &model, QWidget *parent = nullptr);
    DisplayPanel(MainViewModel &wndModel, CountDownTimer &model, Sources sources, QWidget *parent = nullptr);
    ~DisplayPanel() override;

    QSize sizeHint() const override { return { 271, 120 }; }

    // The minutes the digits' menu offers, in two groups of six.
    static const std::array<int, 12> &durations();
    // The word a menu text or alert puts in for the mode.
    QString modeWord() const;

    // The menu a secondary click at `pos` opens now; none outside the idle state
    // or outside both displays.
    std::unique_ptr<QMenu> menuAt(const QPoint &pos);

    // "Focus, 24 minutes 58 seconds left, ends at 09:27".
    QString accessibleSummary() const;

    MainTimerView &timerView() const { return *m_timer; }
    ClockView &clockView() const { return *m_clock; }
    SmallTimerView &smallTimerView() const { return *m_smallTimer; }
    // Says that a focus or break is over, as it ends.
    const MoreUI::AccessibleAnnouncer &announcer() const { return m_announcer; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::unique_ptr<QMenu> makeDurationsMenu();
    std::unique_ptr<QMenu> makeStatsMenu();
    QString dayTotalText(const QString &key, const QDateTime &day) const;
    void confirmThen(const QString &messageKey, const QString &confirmKey, void (MainViewModel::*action)());
    void layoutDisplays();
    void tellAccessibleSummary();

    MainViewModel &m_wndModel;
    CountDownTimer &m_model;
    Sources m_sources;
    MainTimerView *m_timer;
    ClockView *m_clock;
    SmallTimerView *m_smallTimer;
    HeaderDragArea *m_digitsDrag;
    HeaderDragArea *m_clockDrag;
    MoreUI::AccessibleAnnouncer m_announcer;
    // What assistive technologies were last told, and when.
    struct Told
    {
        AppState state = AppState::idle;
        bool breakMode = false;
        QString summary;
        QDateTime at;
    };
    Told m_told;
};

} // namespace Tavelune
