/*
 * Keeps a stack of pages in step with a tab value that the derived class reads and writes, and
 * slides between them. Arrows and swipes go through previous() and next(), dots through select();
 * these write the tab in moveTo() and then call refresh(), which updates the bar and swaps the
 * shown page. During a slide two pages are visible, the shown and the leaving one, and
 * layOutPages() places both from the slide's value, which runs from 1 to 0.
 */
#include "MoreUI/Controls/DotsTabViewBase.h"

#include "MoreUI/Helpers/OnSwipe.h"

#include <QBoxLayout>
#include <QEvent>

namespace MoreUI {

DotsTabViewBase::DotsTabViewBase(
    std::vector<QWidget *> pages, std::function<void()> customFinish, QWidget *parent, const AnimationClock &clock)
    : QWidget(parent)
    , m_customFinish(std::move(customFinish))
    , m_pageArea(new QWidget(this))
    , m_bar(new DotsTabBar(this))
    , m_slide(0, this, clock)
{
    m_bar->setAnimationClock(clock);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->addWidget(m_pageArea, 1);
    layout->addWidget(m_bar);
    // The pages are placed by hand, not by a layout, so they have to follow this area's resizes
    // through the filter.
    m_pageArea->installEventFilter(this);
    for (QWidget *page : pages) {
        page->setParent(m_pageArea);
        // Pages stay hidden until refresh() picks one. That needs the derived class's answers, so
        // it cannot happen in this constructor.
        page->hide();
        m_pages.emplace_back(page);
    }
    connect(m_bar, &DotsTabBar::previousClicked, this, &DotsTabViewBase::previous);
    connect(m_bar, &DotsTabBar::nextClicked, this, &DotsTabViewBase::next);
    connect(m_bar, &DotsTabBar::dotClicked, this, &DotsTabViewBase::select);
    connect(&m_slide, &AnimatedValue::changed, this, &DotsTabViewBase::layOutPages);
    new OnSwipe(
        m_pageArea,
        [this](const SwipeEvent &swipe) {
            if (swipe.direction() == SwipeEvent::SwipeDirection::right)
                next();
            else if (swipe.direction() == SwipeEvent::SwipeDirection::left)
                previous();
        },
        clock);
}

qsizetype DotsTabViewBase::pageCount() const
{
    // The smaller count wins, so an index below it is valid for both pages and cases: five pages
    // with three cases give 3.
    return std::min(qsizetype(m_pages.size()), caseCount());
}

QWidget *DotsTabViewBase::shownPage() const
{
    const qsizetype count = pageCount();
    if (count == 0)
        return nullptr;
    // A current case beyond the last page shows the last page: index 4 with three pages shows the
    // one at 2.
    return m_pages[size_t(std::min(currentIndex(), count - 1))];
}

void DotsTabViewBase::previous()
{
    m_animationRight = false;
    if (pageCount() == 0)
        return;
    const qsizetype current = currentIndex();
    if (current >= 1)
        moveTo(current - 1, true);
}

void DotsTabViewBase::next()
{
    // Set before moveTo(), since the layout reads it to choose the side the page enters from.
    m_animationRight = true;
    const qsizetype count = pageCount();
    if (count == 0)
        return;
    const qsizetype current = currentIndex();
    if (current >= count - 1) {
        if (m_customFinish)
            m_customFinish();
        return;
    }
    moveTo(current + 1, true);
}

void DotsTabViewBase::select(qsizetype index)
{
    if (index < 0 || index >= pageCount())
        return;
    moveTo(index, false);
}

void DotsTabViewBase::moveTo(qsizetype position, bool slide)
{
    // The flag keeps a subscriber to the tab from refreshing during the write; that refresh would
    // swap the page without a slide, and the one below would then find nothing to do.
    m_writingTab = true;
    setTab(position);
    m_writingTab = false;
    refresh(slide);
}

void DotsTabViewBase::refresh(bool slide)
{
    const qsizetype count = pageCount();
    const qsizetype current = currentIndex();
    const bool finishes = bool(m_customFinish);
    // The bar is updated before the early return, as the current index can change while the same
    // page stays shown.
    m_bar->setDots(count, current < count ? std::optional(current) : std::nullopt, current > 0 ? 1.0 : 0.5,
        current < count - 1 || finishes ? 1.0 : 0.5);
    QWidget *page = shownPage();
    if (page == m_shown)
        return;
    // A slide interrupted by another leaves an older page behind, which is hidden unless it is the
    // one coming back.
    if (m_leaving && m_leaving != page)
        m_leaving->hide();
    m_leaving = slide ? m_shown : nullptr;
    if (!slide && m_shown)
        m_shown->hide();
    m_shown = page;
    if (page) {
        page->show();
        page->raise();
    }
    if (slide) {
        // Both pages are already recorded here, so a layout triggered by the slide's changes
        // places the right ones.
        m_slide.setValue(1);
        m_slide.animateTo(0, Animation::standard());
    } else {
        m_slide.setValue(0);
    }
    layOutPages();
}

void DotsTabViewBase::layOutPages()
{
    const QRect area = m_pageArea->rect();
    // The page comes in from the right edge after a forward move, from the left after a backward one.
    const int sign = m_animationRight ? 1 : -1;
    // Forward at 0.25 in an area 300 wide, the new page sits at 75 and the leaving one at 75 - 300
    // = -225, edge to edge.
    const int shift = int(sign * area.width() * m_slide.value());
    if (m_shown)
        m_shown->setGeometry(area.translated(shift, 0));
    if (m_leaving) {
        if (m_slide.value() <= 0) {
            m_leaving->hide();
            m_leaving = nullptr;
        } else {
            m_leaving->setGeometry(area.translated(shift - sign * area.width(), 0));
        }
    }
}

void DotsTabViewBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutPages();
}

bool DotsTabViewBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pageArea && event->type() == QEvent::Resize)
        layOutPages();
    return QWidget::eventFilter(watched, event);
}

} // namespace MoreUI
