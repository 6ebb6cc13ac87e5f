/*
 * Slides a row of page containers by one animated number, the strip's offset in pages. A move sets
 * the selected index and a callback, then animates the offset; each change of the offset lays the
 * pages out again, and the change that finds the animation over runs the callback. Moves from go()
 * are checked against canProceed before sliding and commit in a later task, while swipes slide
 * first and are judged in didEndLiveTransition(). The selected index therefore runs ahead of the
 * committed one during a slide.
 */
#include "MoreUI/Paging/PagingViewController.h"

#include "MoreUI/Helpers/OnSwipe.h"
#include "MoreUI/Helpers/WheelGesture.h"

#include <QApplication>
#include <QBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace MoreUI {

namespace {

constexpr double pagingSlideDuration = 0.35;

} // namespace

PagingViewController::PagingViewController(QWidget *parent, const AnimationClock &clock)
    : QWidget(parent)
    , m_strip(new QWidget(this))
    , m_position(0, this, clock)
{
    // Layout comes first, so the pages are in their final place when the callback tells the owner.
    // With animations switched off, animateTo() lands here at once and the slide settles before
    // setSelectedIndex() returns.
    connect(&m_position, &AnimatedValue::changed, this, [this] {
        layOutStrip();
        if (m_afterSlide && !m_position.isAnimating())
            slideSettled();
    });
    new OnSwipe(
        this,
        [this](const SwipeEvent &swipe) {
            if (swipe.direction() == SwipeEvent::SwipeDirection::right)
                navigateForward();
            else if (swipe.direction() == SwipeEvent::SwipeDirection::left)
                navigateBack();
        },
        clock);
    // Application-wide, so that a vetoed swipe is gone before any view, the
    // swipe detector included, gets to see it.
    qApp->installEventFilter(this);
}

PagingViewController::~PagingViewController()
{
    qApp->removeEventFilter(this);
}

// The container belongs to the strip and the view to the container, so deleting the container
// deletes the page. Without a view it stays empty, as the finish page needs. It is hidden until
// layOutStrip() finds it in sight.
QWidget *PagingViewController::makeContainer(QWidget *view)
{
    auto *container = new QWidget(m_strip);
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    if (view)
        layout->addWidget(view);
    container->hide();
    return container;
}

void PagingViewController::update(std::vector<PageItem> pages)
{
    const int count = int(pages.size());
    // The finish page is the extra identifier: three pages give four. Before the first update the
    // list is empty and the right side is -1, so even an update with no pages builds the strip.
    if (count != m_identifiers.size() - 1) {
        for (auto &[identifier, container] : m_hostingControllers)
            delete container.data();
        m_hostingControllers.clear();
        m_identifiers.clear();
        for (int i = 0; i < count; ++i) {
            m_identifiers << QString::number(i);
            m_hostingControllers[m_identifiers.back()] = makeContainer(pages[size_t(i)].view);
        }
        m_identifiers << finishID;
        m_hostingControllers[finishID] = makeContainer(nullptr);
        // Dropped before setValue(), whose changed() would otherwise run the old slide's callback
        // against the new pages.
        m_afterSlide = nullptr;
        m_selectedIndex = 0;
        m_lastCommittedIndex = 0;
        m_position.setValue(0);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const auto found = m_hostingControllers.find(QString::number(i));
        // Ownership of the view has already passed to the controller, so a view whose container is
        // gone is deleted here.
        if (found == m_hostingControllers.end() || !found->second) {
            delete pages[size_t(i)].view;
            continue;
        }
        QLayout *layout = found->second->layout();
        // takeAt() hands over the item but leaves the widget alone, so both are deleted. The new
        // view is added afterwards and must not be the one already shown, which is destroyed here.
        while (QLayoutItem *item = layout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (QWidget *view = pages[size_t(i)].view)
            layout->addWidget(view);
    }
    layOutStrip();
}

void PagingViewController::go(int to)
{
    // The last index is the finish page, hence the -1; before the first update every index is
    // refused.
    if (to < 0 || to >= m_identifiers.size() - 1)
        return;
    // The question concerns the committed page, even when a slide has already selected another.
    // Moves back, or to the committed page itself, are not asked about.
    if (to > m_lastCommittedIndex && canProceed && !canProceed(m_lastCommittedIndex))
        return;
    setSelectedIndex(to, [this, to] {
        // The commit comes after the slide's own bookkeeping, as a later task.
        QMetaObject::invokeMethod(
            this,
            [self = QPointer(this), to] {
                if (!self)
                    return;
                self->m_lastCommittedIndex = to;
                if (self->onTransition)
                    self->onTransition(to);
            },
            Qt::QueuedConnection);
    });
}

void PagingViewController::navigateForward()
{
    // The bound includes the finish page: with three pages, index 3 can be reached by a swipe.
    if (m_selectedIndex + 1 < m_identifiers.size())
        setSelectedIndex(m_selectedIndex + 1, [this] { didEndLiveTransition(); });
}

void PagingViewController::navigateBack()
{
    if (m_selectedIndex > 0)
        setSelectedIndex(m_selectedIndex - 1, [this] { didEndLiveTransition(); });
}

// The callback must be in place before animateTo(), which may settle at once. A move made during a
// slide replaces the earlier callback, so swiping from 0 to 1 and on to 2 before resting reports
// only page 2.
void PagingViewController::setSelectedIndex(int index, std::function<void()> afterSlide)
{
    m_selectedIndex = index;
    m_afterSlide = std::move(afterSlide);
    m_position.animateTo(index, Animation::easeInOut(pagingSlideDuration));
}

void PagingViewController::slideSettled()
{
    // Emptied before the call, so the callback can start another slide without having its new
    // callback wiped, and isMoving() is already false while it runs.
    std::exchange(m_afterSlide, nullptr)();
}

QString PagingViewController::identifierFor(const QVariant &object) const
{
    return object.typeId() == QMetaType::QString ? object.toString() : finishID;
}

QWidget *PagingViewController::viewControllerForIdentifier(const QString &identifier)
{
    const auto found = m_hostingControllers.find(identifier);
    QWidget *view
        = found != m_hostingControllers.end() && found->second ? found->second.data() : new QWidget(m_strip);
    view->setGeometry(rect()); // the strip fills the view
    return view;
}

void PagingViewController::didEndLiveTransition()
{
    const int s = m_selectedIndex;
    if (s < 0 || s >= m_identifiers.size())
        return;
    if (s > m_lastCommittedIndex && canProceed && !canProceed(m_lastCommittedIndex)) {
        m_selectedIndex = m_lastCommittedIndex;
        // A direct call may come during a slide; its callback must go before setValue() emits
        // changed(). The jump back is not animated.
        m_afterSlide = nullptr;
        m_position.setValue(m_lastCommittedIndex);
        return;
    }
    // The committed index stays where it was, so later vetoes still ask about a real page.
    if (m_identifiers[s] == finishID) {
        if (onFinish)
            onFinish();
        return;
    }
    m_lastCommittedIndex = s;
    if (onTransition)
        onTransition(s);
}

// A negative horizontal delta is the forward direction. The window test lets events for a dialog
// lying over the pages through, and canProceed is asked only once an event has passed the window
// and direction tests.
bool PagingViewController::swallowsScroll(const QWheelEvent &event, const QWidget *target) const
{
    if ((target ? target->window() : nullptr) != window())
        return false;
    if (WheelGesture::scrollingDelta(event).x() >= 0)
        return false;
    if (!canProceed || canProceed(m_lastCommittedIndex))
        return false;
    return rect().contains(mapFromGlobal(event.globalPosition()).toPoint());
}

bool PagingViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel && watched->isWidgetType()
        && swallowsScroll(static_cast<const QWheelEvent &>(*event), static_cast<QWidget *>(watched)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void PagingViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutStrip();
}

void PagingViewController::layOutStrip()
{
    const double position = m_position.value();
    m_strip->setGeometry(rect());
    const int width = m_strip->width();
    for (qsizetype k = 0; k < m_identifiers.size(); ++k) {
        QWidget *page = m_hostingControllers[m_identifiers[k]];
        if (!page)
            continue;
        // At position 1.25 and width 400, page 1 sits at -100 and page 2 at 300, while pages 0 and
        // 3 are a full width or more away and hidden. At rest a single page shows.
        const double shift = double(k) - position;
        if (std::abs(shift) >= 1) {
            page->hide();
            continue;
        }
        page->setGeometry(QRect(int(std::lround(shift * width)), 0, width, m_strip->height()));
        page->show();
    }
}

} // namespace MoreUI
