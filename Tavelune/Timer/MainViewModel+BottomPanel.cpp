/*
 * Reacts to changes of the bottom panel, whoever makes them, and hides the panel while a countdown
 * runs if the settings ask for it. Changes arrive through one sink and end in
 * bottomPanelDidChange, which updates the pages and stores the user's choice. Changes made by the
 * timer go through showPanelAutomatically, whose flag keeps them from being taken for the user's.
 */
#include "Tavelune/Timer/MainViewModel.h"

#include "Tavelune/MainWindow/SoundPagerPage.h"
#include "Tavelune/Sync/RunningUnitTests.h"
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Timer/Ports/StatsPanelViewModelPort.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <utility>

namespace Tavelune {

void MainViewModel::observeBottomPanel()
{
    m_reactedPanel = showBottomPanel();
    // The sink's first call, made before the handle is stored, only reports the current value.
    m_bottomPanelDidSet = showBottomPanel.sink([this](BottomPanel) {
        // m_reactedPanel holds the value last reacted to, which gives the handler the panel it is
        // coming from.
        if (m_bottomPanelDidSet)
            bottomPanelDidChange(std::exchange(m_reactedPanel, showBottomPanel()));
    });
}

void MainViewModel::bottomPanelDidChange(BottomPanel from)
{
    const BottomPanel shown = showBottomPanel();
    if (shown != BottomPanel::none)
        m_lastOpenPanel = shown;
    m_panelSetByAutomation = m_panelChangeIsAutomatic;
    if (!m_panelChangeIsAutomatic)
        persistBottomPanelPage(shown);
    StatsPanelViewModelPort::shared().setPageVisible(shown == BottomPanel::stats);
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    lofiTransport().setPageVisible(shown == BottomPanel::lofi);
    // A change by the user cancels the pending reopening, so the end of the countdown does not
    // override it.
    if (shown != from && !m_panelChangeIsAutomatic)
        m_hiddenPanelByTimer.reset();
}

void MainViewModel::persistBottomPanelPage(BottomPanel page)
{
    if (isRunningUnitTests())
        return;
    if (ConfigFile::stored().bottomPanelPage != page)
        ConfigFile::setField(&ConfigFile::bottomPanelPage, page);
}

bool MainViewModel::showsPagerPanel() const
{
    const auto &panels = pagedPanels();
    return std::find(panels.begin(), panels.end(), showBottomPanel()) != panels.end();
}

void MainViewModel::showPanelAutomatically(BottomPanel page)
{
    // The flag covers just this assignment, so the sink has to run inside it to see the change as
    // automatic.
    m_panelChangeIsAutomatic = true;
    showBottomPanel = page;
    m_panelChangeIsAutomatic = false;
}

// With the stats page open, idle to going hides it and remembers it; pausing and resuming change
// nothing, and the return to idle opens stats again.
void MainViewModel::panelFollowTimer(AppState from, AppState to)
{
    if (from == to || !ConfigFile::stored().hidePanelOnTimerStart)
        return;
    if (to == AppState::going && from != AppState::paused) {
        const BottomPanel open = showBottomPanel();
        if (open == BottomPanel::none)
            return;
        showPanelAutomatically(BottomPanel::none);
        m_hiddenPanelByTimer = open;
        // The settings keep the user's page, not the empty one.
        persistBottomPanelPage(open);
    } else if (to == AppState::idle && m_hiddenPanelByTimer) {
        const BottomPanel reopen = *m_hiddenPanelByTimer;
        showPanelAutomatically(reopen);
        m_hiddenPanelByTimer.reset();
        persistBottomPanelPage(reopen);
    }
}

void MainViewModel::restoreBottomPanelAtLaunch()
{
    const ConfigFile config = ConfigFile::stored();
    const BottomPanel page = config.bottomPanelPage;
    if (page == BottomPanel::none)
        return;
    if (config.hidePanelOnTimerStart && appState() != AppState::idle) {
        // A countdown is already under way, so the page stays hidden but is remembered, and
        // panelFollowTimer opens it on the return to idle.
        m_hiddenPanelByTimer = page;
        return;
    }
    showPanelAutomatically(page);
}

} // namespace Tavelune
