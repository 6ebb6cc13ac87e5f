/*
 * Reads and writes a scroll area's position through its two scroll bars. An animated move goes
 * through a ScrollOffsetAnimator, kept as a named child of the area and reused by later calls,
 * whose two animated values drive the bars. An immediate move first stops such an animator, if
 * there is one, and then sets the bars. The area must not be null.
 */
#include "MoreUI/Helpers/ScrollOffset.h"

#include "MoreUI/Painting/AnimatedValue.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace MoreUI {

namespace {

// Moves a scroll area's bars towards an offset, frame by frame.
class ScrollOffsetAnimator final : public QObject
{
public:
    ScrollOffsetAnimator(QAbstractScrollArea *area, const AnimationClock &clock)
        : QObject(area)
        , m_area(area)
        , m_x(area->horizontalScrollBar()->value(), this, clock)
        , m_y(area->verticalScrollBar()->value(), this, clock)
    {
        setObjectName(name);
        connect(&m_x, &AnimatedValue::changed, this, &ScrollOffsetAnimator::apply);
        connect(&m_y, &AnimatedValue::changed, this, &ScrollOffsetAnimator::apply);
    }

    static ScrollOffsetAnimator *existing(QAbstractScrollArea *area)
    {
        // The cast relies on no other direct child of the area bearing this name.
        return static_cast<ScrollOffsetAnimator *>(area->findChild<QObject *>(name, Qt::FindDirectChildrenOnly));
    }

    static ScrollOffsetAnimator *of(QAbstractScrollArea *area, const AnimationClock &clock)
    {
        auto *animator = existing(area);
        if (!animator)
            animator = new ScrollOffsetAnimator(area, clock);
        // A reused animator may still hold the clock of an earlier call.
        animator->m_x.setClock(clock);
        animator->m_y.setClock(clock);
        return animator;
    }

    void animateTo(QPoint offset)
    {
        // From where the bars stand now, which the user may have moved.
        const QPoint from = contentOffset(m_area);
        m_x.setValue(from.x());
        m_y.setValue(from.y());
        m_x.animateTo(offset.x(), Animation::easeInOut(0.3));
        m_y.animateTo(offset.y(), Animation::easeInOut(0.3));
        // Brings the bars in line at once, without waiting for the next changed signal.
        apply();
    }

    // Called before an immediate move, so that frames of an earlier scroll do not overwrite the
    // new offset.
    void stop()
    {
        m_x.setValue(m_x.value());
        m_y.setValue(m_y.value());
    }

private:
    // Found by name: the class has no meta-object of its own to be found by.
    static inline const QString name = QStringLiteral("scrollOffsetAnimator");

    void apply()
    {
        // Bars hold whole numbers, so 99.6 becomes 100. Either value's signal writes both bars.
        m_area->horizontalScrollBar()->setValue(qRound(m_x.value()));
        m_area->verticalScrollBar()->setValue(qRound(m_y.value()));
    }

    QAbstractScrollArea *m_area;
    AnimatedValue m_x;
    AnimatedValue m_y;
};

} // namespace

QPoint contentOffset(const QAbstractScrollArea *area)
{
    return { area->horizontalScrollBar()->value(), area->verticalScrollBar()->value() };
}

void setContentOffset(QAbstractScrollArea *area, QPoint offset, bool animated, const AnimationClock &clock)
{
    if (animated) {
        ScrollOffsetAnimator::of(area, clock)->animateTo(offset);
        return;
    }
    if (auto *animator = ScrollOffsetAnimator::existing(area))
        animator->stop();
    // The bars limit values to their range: asking for 900 where the maximum is 700 scrolls to
    // 700, and contentOffset() then reports 700.
    area->horizontalScrollBar()->setValue(offset.x());
    area->verticalScrollBar()->setValue(offset.y());
}

QSize contentSizeFixed(const QAbstractScrollArea *area)
{
    const QPoint offset = contentOffset(area);
    const QSize visible = area->viewport()->size();
    // An offset of 120 with a viewport 300 high gives 420, which is the end of the visible part
    // and not the full content height.
    return { offset.x() + visible.width(), offset.y() + visible.height() };
}

} // namespace MoreUI
