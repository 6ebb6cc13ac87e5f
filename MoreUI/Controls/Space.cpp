/*
 * Turns a gap's settings into Qt size constraints. apply() sets the fixed size or the maximum,
 * which depend on the gap's own direction. The minimum is worked out on request in
 * minimumSizeHint(), because it depends on the box layout that holds the gap at that time.
 */
#include "MoreUI/Controls/Space.h"

#include <QBoxLayout>

namespace MoreUI {

namespace {

constexpr int unbounded = QWIDGETSIZE_MAX;

int gapLength(double points)
{
    // Rounds to whole pixels and turns a negative length into 0.
    return std::max(0, qRound(points));
}

// Searches nested layouts depth first for the one directly holding the widget; the result is null
// if that one is not a box, such as a grid.
const QBoxLayout *boxHolding(const QLayout *layout, const QWidget *widget)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return qobject_cast<const QBoxLayout *>(layout);
        if (const QBoxLayout *inner = boxHolding(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

} // namespace

Space::Space(SpaceDirection direction, QWidget *parent)
    : Space(std::nullopt, direction, parent)
{ }

Space::Space(std::optional<double> exact, SpaceDirection direction, QWidget *parent)
    : QWidget(parent)
    , m_exact(exact)
    , m_direction(direction)
{
    apply();
}

Space *Space::flexible(
    std::optional<double> min, std::optional<double> max, SpaceDirection direction, QWidget *parent)
{
    auto *space = new Space(std::nullopt, direction, parent);
    space->m_min = min;
    space->m_max = max;
    // The constructor applied the settings before the bounds were stored, so they are applied
    // again.
    space->apply();
    return space;
}

void Space::apply()
{
    if (m_exact) {
        const int l = gapLength(*m_exact);
        // An exact 8.4 gives 8 by 0 for h, 0 by 8 for v and 8 by 8 for both.
        setFixedSize(m_direction == SpaceDirection::v ? 0 : l, m_direction == SpaceDirection::h ? 0 : l);
        return;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const int bound = m_max ? gapLength(*m_max) : unbounded;
    setMaximumSize(m_direction == SpaceDirection::v ? unbounded : bound,
        m_direction == SpaceDirection::h ? unbounded : bound);
    updateGeometry();
}

std::optional<Qt::Orientation> Space::stackAxis() const
{
    if (!parentWidget())
        return std::nullopt;
    const QBoxLayout *box = boxHolding(parentWidget()->layout(), this);
    if (!box)
        return std::nullopt;
    const bool horizontal
        = box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    return horizontal ? Qt::Horizontal : Qt::Vertical;
}

QSize Space::minimumSizeHint() const
{
    // setFixedSize() has already resized the widget, so its size is the exact gap.
    if (m_exact)
        return size();
    const int m = m_min ? gapLength(*m_min) : 0;
    const std::optional<Qt::Orientation> axis = stackAxis();
    if (!axis)
        return QSize(m, m);
    // The minimum follows the stack, not m_direction: 10 gives 10 by 0 in a row and 0 by 10 in a
    // column. Outside a box it holds on both axes.
    return *axis == Qt::Horizontal ? QSize(m, 0) : QSize(0, m);
}

} // namespace MoreUI
