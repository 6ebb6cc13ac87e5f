#pragma once

#include "MoreUI/Painting/AnimationClock.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace MoreUI {

class PagingViewController;
class PreludeNavigation;
class PreludePageIndicator;
class PreludeTabViewController;

// A step-by-step flow: every page is one page of a swipeable strip, with a
// row of dots under it that shows and selects the page. A page wrapped in a
// PreludePage that says no keeps the user from going on. Going on from the
// last page calls the controller's finish action. Without a controller the
// view makes its own, which finishes with nothing.
class PreludeTabView final : public QWidget
{
    Q_OBJECT
public:
    PreludeTabView(PreludeTabViewController *controller, std::vector<QWidget *> pages,
        QWidget *parent = nullptr, const AnimationClock &clock = AnimationClock::system());

    PreludeTabViewController *controller() const { return m_controller; }
    PreludeNavigation *navigation() const { return m_navigation; }
    PagingViewController *pagingController() const { return m_paging; }
    PreludePageIndicator *indicator() const { return m_indicator; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<PreludeTabViewController> m_controller;
    PreludeNavigation *m_navigation;
    PagingViewController *m_paging;
    PreludePageIndicator *m_indicator;
};

} // namespace MoreUI
