/*
 * Drives the display by a periodic tick whose rate follows the timer state and the window's
 * visibility. syncTickRate swaps the subscription when the rate changes, and each tick refreshes
 * the clock and the icons before onTick plans any effects.
 */
#include "Tavelune/Timer/MainViewModel.h"

#include "Platform/DispatchQueue.h"

#include <QPointer>

namespace Tavelune {

void MainViewModel::syncTickRate(AppState state, bool visible)
{
    const bool running = state == AppState::going || state == AppState::timeExpired;
    std::optional<double> period;
    if (running) {
        period = visible ? 0.1 : 0.2;
    } else if (visible) {
        period = 1.0;
    } else {
        // No ticks while hidden and held: the icons get the figures once now.
        m_cdTimer->refresh();
        refreshIconSnapshot();
        // If a period is still set, the code goes on with an empty one, which releases the old
        // subscription and starts none.
        if (!m_displayTickPeriod)
            return;
    }
    if (period && m_displayTickPeriod == period)
        return;

    m_displayTickPeriod = period;
    if (Cancellable old = std::exchange(m_displayTimeRefresherToken, nullptr)) {
        // Released on a later turn: the old refresher may still deliver one tick.
        Platform::DispatchQueue::main()->async([old = std::move(old)] {});
    }
    if (period) {
        m_displayTimeRefresher = TimerPublisher { *period, *period * 0.2 };
        subscribeDisplayRefresher();
    }
}

void MainViewModel::subscribeDisplayRefresher()
{
    const QPointer<MainViewModel> weak(this);
    m_displayTimeRefresherToken = m_env.timers->subscribe(m_displayTimeRefresher, [weak] {
        if (weak)
            weak->tick();
    });
}

void MainViewModel::tick()
{
    m_cdTimer->refresh();
    refreshIconSnapshot();
    // True for every tick while the display reads 0:10, about ten of them at a period of 0.1
    // seconds.
    onTick(m_cdTimer->mainMin() == 0 && m_cdTimer->mainSec() == 10);
}

void MainViewModel::windowVisibilityChanged(bool visible)
{
    // Views get no updates while hidden, so on showing they are sent one by hand, after the
    // figures are current.
    m_cdTimer->setPublishesToViews(visible);
    if (visible) {
        m_cdTimer->refresh();
        emit m_cdTimer->objectWillChange();
    }
    syncTickRate(appState(), visible);
}

} // namespace Tavelune
