#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

namespace Tavelune {

// The statistics page's model as the timer drives it: the paused flag of the
// live session row, and the requests to reload or rebuild the page.
class StatsPanelViewModelPort
{
public:
    virtual ~StatsPanelViewModelPort() = default;

    static StatsPanelViewModelPort &shared() { return SharedPort<StatsPanelViewModelPort>::get(); }
    static void setShared(std::shared_ptr<StatsPanelViewModelPort> model)
    {
        SharedPort<StatsPanelViewModelPort>::set(std::move(model));
    }

    bool timerPaused() const { return m_timerPaused; }
    void setTimerPaused(bool paused) { m_timerPaused = paused; }
    bool pageIsVisible() const { return m_pageIsVisible; }
    void setPageIsVisible(bool visible) { m_pageIsVisible = visible; }
    bool pendingDataReload() const { return m_pendingDataReload; }
    void setPendingDataReload(bool pending) { m_pendingDataReload = pending; }

    // Whether the page is on screen. Becoming visible carries out a pending
    // reload at once; the statistics page also marks one when the day changed.
    virtual void setPageVisible(bool visible)
    {
        if (m_pageIsVisible == visible)
            return;
        m_pageIsVisible = visible;
        if (visible && m_pendingDataReload) {
            m_pendingDataReload = false;
            scheduleRebuild();
        }
    }

    virtual void refreshLiveSession() { }
    // Coalesces rebuilds of the page into one on a later turn.
    virtual void scheduleRebuild() { }

private:
    bool m_timerPaused = false;
    bool m_pageIsVisible = false;
    bool m_pendingDataReload = false;
};

} // namespace Tavelune
