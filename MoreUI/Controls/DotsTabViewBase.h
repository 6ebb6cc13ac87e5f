#pragma once

#include "MoreUI/Controls/DotsTabBar.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace MoreUI {

// The paged view under DotsTabView, over page positions: one page shown at
// a time, the dots bar under it, the arrows, dots and horizontal swipes
// over the page to move. Moving forward from the last page calls the
// finishing action instead. With no pages the page area is empty and the
// arrows do nothing.
class DotsTabViewBase : public QWidget
{
    Q_OBJECT
public:
    // `clock` times the slides and the swipes.
    DotsTabViewBase(std::vector<QWidget *> pages, std::function<void()> customFinish, QWidget *parent = nullptr,
        const AnimationClock &clock = AnimationClock::system());

    // The smaller of the number of pages and of tab cases.
    qsizetype pageCount() const;
    // The position of the current tab among the cases; 0 when it is none of them.
    virtual qsizetype currentIndex() const = 0;
    // The page shown: the current one, or the last for a tab beyond the pages.
    QWidget *shownPage() const;
    // Whether the last move went forward; it decides the side the next page comes in from.
    bool animationRight() const { return m_animationRight; }

    void previous();
    void next();
    void select(qsizetype index);

    DotsTabBar *bar() const { return m_bar; }
    QWidget *pageArea() const { return m_pageArea; }

protected:
    virtual qsizetype caseCount() const = 0;
    virtual void setTab(qsizetype position) = 0;
    // While the view itself writes the tab, the change comes back to it
    // through the binding and must not be shown a second time.
    bool isWritingTab() const { return m_writingTab; }
    // Shows the current page and dots; `slide` pushes the page in.
    void refresh(bool slide);
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveTo(qsizetype position, bool slide);
    void layOutPages();

    std::vector<QPointer<QWidget>> m_pages;
    std::function<void()> m_customFinish;
    bool m_animationRight = true;
    bool m_writingTab = false;
    QWidget *m_pageArea;
    DotsTabBar *m_bar;
    QPointer<QWidget> m_shown;
    QPointer<QWidget> m_leaving;
    AnimatedValue m_slide; // 1 when a page starts coming in, 0 once it is in place
};

} // namespace MoreUI
