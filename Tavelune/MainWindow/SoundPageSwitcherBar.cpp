/*
 * Connects the footer's page switcher to the view model in both directions. A press arrives in
 * select(), which only writes showBottomPanel; the highlight is set in refresh(), which runs on
 * changes of the model, the transport or the murmel player and hands the switcher a complete new
 * set of pages. Both methods take their list from switcherPages(), so an index means the same page
 * in each.
 */
#include "Tavelune/MainWindow/SoundPageSwitcherBar.h"

#include "Tavelune/MainWindow/SoundPageSwitcher.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include <QHBoxLayout>

#include <algorithm>

namespace Tavelune {

namespace {

std::vector<SoundPagerPage> switcherPages(MainViewModel &model)
{
    return {
        { BottomPanel::lofi, QStringLiteral("music.note.list"), 264, model.lofiTransport().isPlaying() },
        { BottomPanel::murmel, QStringLiteral("cloud.moon.fill"), 429, MurmelPlayer::shared().isPlaying() },
        { BottomPanel::stats, QStringLiteral("chart.bar.xaxis"), 471, false },
    };
}

} // namespace

SoundPageSwitcherBar::SoundPageSwitcherBar(MainViewModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_switcher(new SoundPageSwitcher(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_switcher);
    connect(m_switcher, &SoundPageSwitcher::selected, this, &SoundPageSwitcherBar::select);
    connect(&model, &MainViewModel::objectWillChange, this, &SoundPageSwitcherBar::refresh);
    connect(&model.lofiTransport(), &LoFiPlayerKit::LoFiTransport::objectWillChange, this,
        &SoundPageSwitcherBar::refresh);
    connect(&MurmelPlayer::shared(), &MurmelPlayer::objectWillChange, this, &SoundPageSwitcherBar::refresh);
    // The signals report later changes only, so the first pages are set here.
    refresh();
}

void SoundPageSwitcherBar::refresh()
{
    const std::vector<SoundPagerPage> pages = switcherPages(m_model);
    const BottomPanel open = m_model.showBottomPanel();
    // False when no panel is open, and also for an open panel that has no page here; the index
    // passed below then falls back to the last open panel.
    const bool selectionVisible = std::any_of(
        pages.begin(), pages.end(), [open](const SoundPagerPage &page) { return page.panel == open; });
    m_switcher->setPages(pages, currentPageIndex(pages, open, m_model.lastOpenPanel()), selectionVisible);
}

void SoundPageSwitcherBar::select(int index)
{
    const std::vector<SoundPagerPage> pages = switcherPages(m_model);
    if (index < 0 || index >= int(pages.size()))
        return;
    const BottomPanel chosen = pages[size_t(index)].panel;
    // With stats open, index 2 closes the panel; index 0 would switch to lofi.
    m_model.showBottomPanel = chosen == m_model.showBottomPanel() ? BottomPanel::none : chosen;
}

} // namespace Tavelune
