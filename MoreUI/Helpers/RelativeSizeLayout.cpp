/*
 * Sizes a single item to a fraction of the room and centres it there. setGeometry() passes the
 * room to sizeThatFits(), which scales and clamps each axis, while sizeHint() asks the same method
 * with both axes open and so reports the item's own hint. The factors are not limited to 1, so an
 * item may be larger than the room.
 */
#include "MoreUI/Helpers/RelativeSizeLayout.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace MoreUI {

RelativeSizeLayout::RelativeSizeLayout(double relativeWidth, double relativeHeight, QWidget *parent)
    : QLayout(parent)
    , m_relativeWidth(relativeWidth)
    , m_relativeHeight(relativeHeight)
{
    setContentsMargins(0, 0, 0, 0);
}

RelativeSizeLayout::~RelativeSizeLayout() = default;

void RelativeSizeLayout::addItem(QLayoutItem *item)
{
    // One item only: a later one takes the place of the first.
    m_item.reset(item);
    invalidate();
}

QLayoutItem *RelativeSizeLayout::itemAt(int index) const
{
    return index == 0 ? m_item.get() : nullptr;
}

QLayoutItem *RelativeSizeLayout::takeAt(int index)
{
    if (index != 0)
        return nullptr;
    // The cached layout is dropped, and ownership of the item passes to the caller.
    invalidate();
    return m_item.release();
}

QSize RelativeSizeLayout::sizeThatFits(std::optional<int> width, std::optional<int> height) const
{
    if (!m_item)
        return { 0, 0 };
    const QSize hint = m_item->sizeHint();
    const QSize least = m_item->minimumSize();
    const QSize most = m_item->maximumSize();
    const auto along = [](std::optional<int> proposed, double factor, int ideal, int low, int high) {
        if (!proposed)
            return ideal;
        // Raising the upper bound to at least the lower one keeps std::clamp's precondition. With
        // a proposal of 400, a factor of 0.5 and a minimum of 250, the scaled 200 becomes 250.
        return std::clamp(int(std::lround(*proposed * factor)), low, std::max(low, high));
    };
    return { along(width, m_relativeWidth, hint.width(), least.width(), most.width()),
        along(height, m_relativeHeight, hint.height(), least.height(), most.height()) };
}

QSize RelativeSizeLayout::sizeHint() const
{
    return sizeThatFits(std::nullopt, std::nullopt);
}

QSize RelativeSizeLayout::minimumSize() const
{
    return m_item ? m_item->minimumSize() : QSize(0, 0);
}

void RelativeSizeLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (!m_item)
        return;
    const QSize size = sizeThatFits(rect.width(), rect.height());
    // The margin turns negative when the item exceeds the room: 300 in a room of 200 starts 50
    // before its left edge and overhangs both sides equally.
    const QPoint topLeft(
        rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2);
    // A widget is placed directly: a widget item would trim a view offered
    // more than the room back into the room.
    if (QWidget *view = m_item->widget())
        view->setGeometry(QRect(topLeft, size));
    else
        m_item->setGeometry(QRect(topLeft, size));
}

QWidget *relativeSize(QWidget *view, double width, double height)
{
    // The box has no parent yet, so the caller must place or delete it; addWidget() makes the view
    // its child.
    auto *box = new QWidget;
    auto *layout = new RelativeSizeLayout(width, height, box);
    layout->addWidget(view);
    return box;
}

} // namespace MoreUI
