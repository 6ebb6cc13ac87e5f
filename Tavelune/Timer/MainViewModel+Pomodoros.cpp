/*
 * Keeps the row of today's sessions up to date and asks the statistics panel to reload with it.
 * The row is rebuilt from the statistics after a deletion, at the start of a day and, through
 * refreshPomodorosIfStale, on a minute timer and after a wake. setupDayRefresh owns these triggers
 * by way of its tokens.
 */
#include "Tavelune/Timer/MainViewModel.h"

#include "Tavelune/MainWindow/PomodoroRow.h"
#include "Tavelune/Stats/Stats.h"
#include "Vodoziriru/Timers/Chron.h"
#include "Tavelune/Timer/Ports/StatsPanelViewModelPort.h"

#include "Platform/SystemWakeMonitor.h"

#include <QPointer>

namespace Tavelune {

void MainViewModel::refreshPomodoros()
{
    if (!breakModeEnabled()) {
        // Any state but idle, a pause included, marks the row as having a session in progress.
        const bool halfActive = appState() != AppState::idle;
        auto row = PomodoroRow::make(
            slotCount(), todaysSessionCount(SessionType::work), halfActive);
        if (row != pomodorosWork())
            pomodorosWork = std::move(row);
    }
    StatsPanelViewModelPort &panel = StatsPanelViewModelPort::shared();
    panel.setPendingDataReload(true);
    if (panel.pageIsVisible())
        panel.scheduleRebuild();
}

void MainViewModel::deleteLastSession()
{
    const SessionType type = currentSessionType();
    stats().deleteLastTodaySession(type);
    pomodorosWork = PomodoroRow::make(slotCount(), todaysSessionCount(type), false);
}

void MainViewModel::resetTodaysTime()
{
    const SessionType type = currentSessionType();
    stats().deleteTodaySessions(type);
    pomodorosWork = PomodoroRow::make(slotCount(), todaysSessionCount(type), false);
}

void MainViewModel::setupDayRefresh()
{
    const QPointer<MainViewModel> weak(this);
    // Clears earlier schedules, so a repeated setup does not refresh twice at the start of a day.
    m_env.chron->cancelAll();
    m_env.chron->schedule(Vodoziriru::ScheduleType::everyDayBeginning(), [weak] {
        if (!weak)
            return;
        weak->refreshPomodoros();
        weak->sendObjectWillChange();
    });

    std::vector<Cancellable> tokens;
    tokens.push_back(m_env.timers->subscribe(TimerPublisher { 60.0, 10.0 }, [weak] {
        if (weak)
            weak->refreshPomodorosIfStale();
    }));
    auto *wakeReceiver = new QObject;
    QObject::connect(
        m_env.wake, &Platform::SystemWakeMonitor::woke, wakeReceiver, [weak](const QString &source) {
            if (weak && source == QLatin1String("didWake"))
                weak->refreshPomodorosIfStale();
        });
    // The token owns the receiver: dropping it deletes the object, and that disconnects the wake
    // signal.
    tokens.push_back(
        std::shared_ptr<void>(wakeReceiver, [](void *receiver) { delete static_cast<QObject *>(receiver); }));
    m_dayRefreshTokens = std::move(tokens);
}

void MainViewModel::refreshPomodorosIfStale()
{
    const QDateTime current = now();
    // The limit is 900,000 ms, or 15 minutes, and has to be exceeded: a check at exactly 15
    // minutes does nothing, and the next one refreshes.
    if (m_pomodoroLastRefresh.msecsTo(current) <= 900 * 1000)
        return;
    m_pomodoroLastRefresh = current;
    refreshPomodoros();
}

} // namespace Tavelune
