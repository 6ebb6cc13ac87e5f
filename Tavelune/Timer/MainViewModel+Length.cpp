#include "Tavelune/Timer/MainViewModel.h"

#include "Tavelune/Stats/Stats.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/Ports/AnalyticsAppWiring.h"
#include "Tavelune/Timer/Ports/StatsPanelViewModelPort.h"

#include <cmath>

namespace Tavelune {

void MainViewModel::rebuildCountdown(int minutes)
{
    const CountDownTimer fresh(minutes, 0, m_env.mediaClock, m_env.countdownClock);
    m_cdTimer->copyState(fresh);
}

void MainViewModel::storeCurrentModeDuration(int minutes)
{
    if (breakModeEnabled())
        ConfigFile::setField(&ConfigFile::timerDurationBreak, minutes);
    else
        ConfigFile::setField(&ConfigFile::timerDurationWork, minutes);
}

void MainViewModel::applyPlusMinus(int delta)
{
    switch (appState()) {
    case AppState::idle:
        setBaseMinutes(delta);
        break;
    case AppState::going:
        adjustRunningTimer(delta);
        break;
    case AppState::paused:
    case AppState::timeExpired:
        break;
    }
}

namespace {

// The length in minutes after a five-minute step from `current` in the
// direction of `by`; none past the limits.
std::optional<int> steppedBaseMinutes(int current, int by)
{
    if (by < 1)
        return current < 10 ? std::nullopt : std::optional(current - 5);
    return current > 59 ? std::nullopt : std::optional(current + 5);
}

} // namespace

bool MainViewModel::plusMinusApplies(int delta) const
{
    switch (appState()) {
    case AppState::idle:
        return steppedBaseMinutes(int(std::trunc(m_cdTimer->countDownBase() / 60.0)), delta).has_value();
    case AppState::going:
        return !m_cdTimer->runningAdjustRefusal(delta);
    case AppState::paused:
    case AppState::timeExpired:
        break;
    }
    return false;
}

void MainViewModel::setBaseMinutes(int by)
{
    // Only the direction counts: the step is always five minutes.
    const std::optional<int> stepped
        = steppedBaseMinutes(int(std::trunc(m_cdTimer->countDownBase() / 60.0)), by);
    if (!stepped)
        return;
    const int minutes = *stepped;
    rebuildCountdown(minutes);
    refreshIconSnapshot();
    storeCurrentModeDuration(minutes);
    sendObjectWillChange();
}

void MainViewModel::adjustRunningTimer(int by)
{
    const RunningAdjustResult result = m_cdTimer->adjustRunning(by);
    if (!result.isApplied())
        return;
    storeCurrentModeDuration(result.outcome.newBaseMin);
    stats().setRunningPlannedDuration(qint64(result.outcome.newBaseMin) * 60);
    StatsPanelViewModelPort &panel = StatsPanelViewModelPort::shared();
    if (panel.pageIsVisible())
        panel.refreshLiveSession();
    else
        panel.setPendingDataReload(true);
    AnalyticsAppWiring &analytics = AnalyticsAppWiring::shared();
    if (analytics.isStarted())
        analytics.noteFeature(AnalyticsDayFeature::adjusted, now());
    sendObjectWillChange();
}

void MainViewModel::applyPickedMinutes(int minutes)
{
    // A length picked while a countdown is under way ends that countdown first,
    // so its session is recorded with the time it ran.
    if (appState() != AppState::idle)
        stopForNewCountdown(breakModeEnabled());
    rebuildCountdown(minutes);
    refreshIconSnapshot();
    storeCurrentModeDuration(minutes);
    sendObjectWillChange();
}

void MainViewModel::resetDurationFromConfig()
{
    const ConfigFile config = ConfigFile::stored();
    rebuildCountdown(breakModeEnabled() ? config.timerDurationBreak : config.timerDurationWork);
    sendObjectWillChange();
}

void MainViewModel::breakModeChanged()
{
    if (m_restoringSession) {
        m_restoringSession = false;
        return;
    }
    // A switch while a countdown is under way ends it first: its session keeps
    // the type and the time it ran.
    if (appState() != AppState::idle)
        stopForNewCountdown(!breakModeEnabled());
    const ConfigFile config = ConfigFile::stored();
    rebuildCountdown(breakModeEnabled() ? config.timerDurationBreak : config.timerDurationWork);
    refreshIconSnapshot();
    sendObjectWillChange();
}

} // namespace Tavelune
