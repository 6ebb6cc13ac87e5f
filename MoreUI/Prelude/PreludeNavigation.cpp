/*
 * Keeps the page index and one flag per page for leaving it forward, and passes moves on to the
 * paging controller. The moves never write the index themselves; it changes through
 * setCurrentIndex(), and its updates are announced through the shared signal pool.
 */
#include "MoreUI/Prelude/PreludeNavigation.h"

#include "MoreUI/Paging/PagingViewController.h"
#include "MoreUI/Prelude/PreludeSignals.h"

namespace MoreUI {

PreludeNavigation::PreludeNavigation(int pageCount, QObject *parent)
    : ObservableObject(parent)
    , m_currentIndex(this, 0)
    , m_pageCount(std::max(pageCount, 0))
    , m_canProceedFlags(size_t(m_pageCount), true)
{
    const auto &pool = preludeSignalPool();
    // The callback holds the signal service and not this object.
    m_indexSignal = Vodoziriru::Flow::flow(m_currentIndex, pool)
                        ->onUpdate([service = pool->signalsService()](
                                       const int &) { service->send(Signal::CurrIdxUpd {}); });
}

PagingViewController *PreludeNavigation::controller() const
{
    return m_controller;
}

void PreludeNavigation::setController(PagingViewController *controller)
{
    m_controller = controller;
}

bool PreludeNavigation::flag(int index) const
{
    // An index outside the flags answers true, so a flow without pages blocks nothing.
    return index < 0 || index >= int(m_canProceedFlags.size()) || m_canProceedFlags[size_t(index)];
}

void PreludeNavigation::setCanProceed(bool canProceed, int at)
{
    if (at >= 0 && at < int(m_canProceedFlags.size()))
        m_canProceedFlags[size_t(at)] = canProceed;
}

void PreludeNavigation::next()
{
    if (!canProceed() || !m_controller)
        return;
    // The controller's own veto is asked about the page it last committed; when none is set, only
    // the flag above counts.
    if (m_controller->canProceed && !m_controller->canProceed(m_controller->lastCommittedIndex()))
        return;
    m_controller->navigateForward();
}

void PreludeNavigation::previous()
{
    if (m_controller)
        m_controller->navigateBack();
}

void PreludeNavigation::go(int to)
{
    if (m_controller)
        m_controller->go(to);
}

} // namespace MoreUI
