/*
 * Builds a paged flow from a navigation, a paging controller and a row of dots, wired in a loop. A
 * dot press asks the paging controller to move; its transition callback sets the navigation's
 * index, and the navigation's change notice moves the dots. The page wrappers feed the flags that
 * the paging controller asks for through its veto. The outside controller gets the navigation only
 * when the view is shown.
 */
#include "MoreUI/Prelude/PreludeTabView.h"

#include "MoreUI/Paging/PagingViewController.h"
#include "MoreUI/Prelude/PreludeNavigation.h"
#include "MoreUI/Prelude/PreludePage.h"
#include "MoreUI/Prelude/PreludePageIndicator.h"
#include "MoreUI/Prelude/PreludeTabViewController.h"

#include <QBoxLayout>

namespace MoreUI {

namespace {

constexpr double preludeDotSize = 7;
constexpr double preludeDotSpacing = 8;

// The paging controller wired to the navigation: commits move the index, the
// flags veto, and the finish goes to the tab view's controller.
PagingViewController *makePaging(PreludeNavigation *navigation, QPointer<PreludeTabViewController> controller,
    QWidget *parent, const AnimationClock &clock)
{
    auto *paging = new PagingViewController(parent, clock);
    // The callbacks hold guarded pointers, because the navigation or the tab view's controller may
    // be destroyed before the paging controller.
    const QPointer<PreludeNavigation> weak(navigation);
    paging->onTransition = [weak](int index) {
        if (weak)
            weak->setCurrentIndex(index);
    };
    paging->onFinish = [controller] {
        if (controller && controller->onFinish)
            controller->onFinish();
    };
    // Once the navigation is gone, nothing is vetoed.
    paging->canProceed = [weak](int index) { return !weak || weak->flag(index); };
    navigation->setController(paging);
    return paging;
}

} // namespace

PreludeTabView::PreludeTabView(PreludeTabViewController *controller, std::vector<QWidget *> pages,
    QWidget *parent, const AnimationClock &clock)
    : QWidget(parent)
    , m_controller(controller ? controller : new PreludeTabViewController({}, this))
    , m_navigation(new PreludeNavigation(int(pages.size()), this))
{
    m_paging = makePaging(m_navigation, m_controller, this, clock);
    std::vector<PageItem> items;
    for (int i = 0; i < int(pages.size()); ++i) {
        QWidget *page = pages[size_t(i)];
        // The flags are filled before update() hands over the pages, so the veto already has the
        // right answers by then.
        m_navigation->setCanProceed(PreludePage::canProceedKey(page), i);
        // The page itself is not among its children and is added by hand; the cast gives null for
        // a page that is no wrapper, hence the check in the loop.
        const QList<PreludePage *> wrappers = page->findChildren<PreludePage *>()
            << qobject_cast<PreludePage *>(page);
        // A change in any wrapper asks the whole page again and does not take the signal's value,
        // since the last nested one decides: an outer wrapper turning true does not free a page
        // whose inner one says no.
        for (PreludePage *wrapper : wrappers) {
            if (wrapper)
                connect(wrapper, &PreludePage::canProceedChanged, this,
                    [this, page, i] { m_navigation->setCanProceed(PreludePage::canProceedKey(page), i); });
        }
        items.push_back({ page });
    }
    m_paging->update(std::move(items));

    m_indicator = new PreludePageIndicator(
        int(pages.size()), m_navigation->currentIndex(),
        [this](int index) {
            if (PagingViewController *paging = m_navigation->controller())
                paging->go(index);
        },
        preludeDotSize, preludeDotSpacing, this, clock);
    connect(m_navigation, &PreludeNavigation::objectWillChange, m_indicator,
        [this] { m_indicator->setCurrentIndex(m_navigation->currentIndex()); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch gives the pages all the spare height, while the dots keep to their size hint.
    layout->addWidget(m_paging, 1);
    layout->addSpacing(12);
    layout->addWidget(m_indicator, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
}

void PreludeTabView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // An outside controller may be gone by now. One shared by several views follows the view shown
    // last, as each show replaces its navigation.
    if (m_controller)
        m_controller->setNavigation(m_navigation);
}

} // namespace MoreUI
