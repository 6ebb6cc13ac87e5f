/*
 * Passes questions and moves on to the attached navigation. With none attached it answers like a
 * single page, both first and last, that may be left, and moves do nothing. Its refreshes come
 * from the shared signal pool and not from that navigation.
 */
#include "MoreUI/Prelude/PreludeTabViewController.h"

#include "MoreUI/Prelude/PreludeNavigation.h"
#include "MoreUI/Prelude/PreludeSignals.h"

namespace MoreUI {

PreludeTabViewController::PreludeTabViewController(std::function<void()> onFinish, QObject *parent)
    : ObservableObject(parent)
    , onFinish(std::move(onFinish))
{
    // The pool works on a global queue, so the handler is sent to the main one, where the refresh
    // is announced. The subscription starts here, before a navigation is attached.
    m_subscription = preludeSignalPool()->signalsService()->subscribeFor<Signal::CurrIdxUpd>()->onUpdate(this,
        Platform::DispatchQueue::main(),
        [](PreludeTabViewController &self, const Signal::CurrIdxUpd &) { self.sendObjectWillChange(); });
}

PreludeNavigation *PreludeTabViewController::navigation() const
{
    return m_navigation;
}

void PreludeTabViewController::setNavigation(PreludeNavigation *navigation)
{
    // Held by a guarded pointer and not owned: when the navigation is destroyed, the defaults
    // return.
    m_navigation = navigation;
}

int PreludeTabViewController::currentIndex() const
{
    return m_navigation ? m_navigation->currentIndex() : 0;
}

bool PreludeTabViewController::isFirstPage() const
{
    return m_navigation ? m_navigation->isFirstPage() : true;
}

bool PreludeTabViewController::isLastPage() const
{
    return m_navigation ? m_navigation->isLastPage() : true;
}

bool PreludeTabViewController::canProceed() const
{
    return m_navigation ? m_navigation->canProceed() : true;
}

void PreludeTabViewController::next()
{
    if (m_navigation)
        m_navigation->next();
}

void PreludeTabViewController::previous()
{
    if (m_navigation)
        m_navigation->previous();
}

void PreludeTabViewController::go(int to)
{
    if (m_navigation)
        m_navigation->go(to);
}

} // namespace MoreUI
