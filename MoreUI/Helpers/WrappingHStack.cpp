/*
 * Breaks the items into rows and places them. rows() does the work: it measures the items, fills
 * rows greedily and then stacks them; sizeThatFits() reads the extent of the result, and
 * setGeometry() its positions. Elements name items by index into m_items, so a cached result is
 * usable only while that list keeps its order. One result is cached, and the reference rows()
 * returns lasts until invalidate() or a call with another key.
 */
#include "MoreUI/Helpers/WrappingHStack.h"

#include "MoreUI/Helpers/AlignmentPoint.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace MoreUI {

WrappingHStack::WrappingHStack(Qt::Alignment alignment, std::optional<int> horizontalSpacing,
    std::optional<int> verticalSpacing, bool fitContentWidth, QWidget *parent)
    : QLayout(parent)
    , m_alignment(alignment)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
    , m_fitContentWidth(fitContentWidth)
{
    setContentsMargins(0, 0, 0, 0);
}

WrappingHStack::~WrappingHStack()
{
    // The layout owns the items it still holds; takeAt() removes an item from the list, so its
    // caller has to delete that one.
    for (QLayoutItem *item : m_items)
        delete item;
}

void WrappingHStack::addItem(QLayoutItem *item)
{
    m_items.push_back(item);
    invalidate();
}

QLayoutItem *WrappingHStack::itemAt(int index) const
{
    return index >= 0 && index < count() ? m_items[size_t(index)] : nullptr;
}

QLayoutItem *WrappingHStack::takeAt(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem *item = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    invalidate();
    return item;
}

void WrappingHStack::invalidate()
{
    // The cache key holds sizes but neither control types nor the style, so a change that alters
    // only the gaps is noticed through this reset alone.
    m_rows.reset();
    QLayout::invalidate();
}

QSize WrappingHStack::minSize() const
{
    QSize size(0, 0);
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

int WrappingHStack::gap(int before, int after, Qt::Orientation orientation) const
{
    // A spacing given to the constructor is used as it is, even zero or negative; only the style's
    // answer is clamped below.
    const std::optional<int> &own = orientation == Qt::Horizontal ? m_horizontalSpacing : m_verticalSpacing;
    if (own)
        return *own;
    QWidget *widget = parentWidget();
    const QStyle *style = widget ? widget->style() : nullptr;
    if (!style)
        return 0;
    const auto kind = [this](int index) { return m_items[size_t(index)]->controlTypes(); };
    int spacing = style->combinedLayoutSpacing(kind(before), kind(after), orientation, nullptr, widget);
    // A negative answer means the style has no spacing for this pair; the general metric may be
    // negative too, hence the clamp to 0.
    if (spacing < 0)
        spacing = style->pixelMetric(orientation == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing
                                                                   : QStyle::PM_LayoutVerticalSpacing,
            nullptr, widget);
    return std::max(spacing, 0);
}

const std::vector<WrappingHStack::Row> &WrappingHStack::rows(
    std::optional<int> width, std::optional<int> height) const
{
    static const std::vector<Row> none;
    if (m_items.empty())
        return none;
    const QSize least = minSize();
    // Both sides must be too small: with a least size of 50x20, 40x10 gives no rows, while 40x100
    // is still laid out and overflows. Without rows, sizeThatFits() reports the minimum size and
    // setGeometry() moves nothing.
    if (width && height && *width < least.width() && *height < least.height())
        return none;
    Key key { width, height, {} };
    // Items are measured before the cache is consulted, so a changed size hint misses it even
    // without invalidate().
    for (const QLayoutItem *item : m_items) {
        QSize size = item->sizeHint();
        if (item->hasHeightForWidth())
            size.setHeight(item->heightForWidth(size.width()));
        key.sizes.push_back(size);
    }
    if (m_rows && m_rows->first == key)
        return m_rows->second;

    std::vector<Row> rows;
    Row open { {}, 0, 0, 0 };
    int x = 0;
    for (int i = 0; i < int(key.sizes.size()); ++i) {
        const QSize size = key.sizes[size_t(i)];
        const int between = open.elements.empty() ? 0 : gap(open.elements.back().index, i, Qt::Horizontal);
        // With width 100, gaps of 10 and items 40, 40 and 30 wide, the second ends at 90 and
        // stays; the third would end at 130 and opens a row at 0. An empty row takes its item
        // whatever the width, so no row is left empty.
        if (!width || x + between + size.width() <= *width || open.elements.empty()) {
            open.elements.push_back({ i, size, x + between });
            x += between + size.width();
        } else {
            open.width = x;
            rows.push_back(std::move(open));
            open = Row { { { i, size, 0 } }, 0, 0, 0 };
            x = size.width();
        }
    }
    open.width = x;
    rows.push_back(std::move(open));

    int top = 0;
    // The vertical gap is the one between the tallest items of adjoining rows; -1 means there is
    // no row above. Rows 20 and 30 high with a gap of 8 start at 0 and 28.
    int previousTallest = -1;
    for (Row &row : rows) {
        const auto tallest = std::max_element(row.elements.begin(), row.elements.end(),
            [](const Element &a, const Element &b) { return a.size.height() < b.size.height(); });
        row.height = tallest->size.height();
        const int between = previousTallest < 0 ? 0 : gap(previousTallest, tallest->index, Qt::Vertical);
        row.yOffset = top + between;
        top += between + row.height;
        previousTallest = tallest->index;
    }
    m_rows.emplace(std::move(key), std::move(rows));
    return m_rows->second;
}

QSize WrappingHStack::sizeThatFits(std::optional<int> width, std::optional<int> height) const
{
    const std::vector<Row> &found = rows(width, height);
    if (found.empty())
        return minSize();
    int widest = 0;
    for (const Row &row : found)
        widest = std::max(widest, row.width);
    // For a width of 200 and a widest row of 90 this reports 90 when fitting the content, else
    // 200; a row of 250 reports 250 either way.
    const int reported = m_fitContentWidth || !width ? widest : std::max(widest, *width);
    return { reported, found.back().yOffset + found.back().height };
}

int WrappingHStack::heightForWidth(int width) const
{
    return sizeThatFits(width, std::nullopt).height();
}

QSize WrappingHStack::sizeHint() const
{
    return sizeThatFits(std::nullopt, std::nullopt);
}

QSize WrappingHStack::minimumSize() const
{
    return minSize();
}

void WrappingHStack::setGeometry(const QRect &rect)
{
    // The base class stores the rectangle that contentsRect() then cuts the margins from, so it
    // must come first.
    QLayout::setGeometry(rect);
    const QRect bounds = contentsRect();
    const QPointF unit = alignmentPoint(m_alignment);
    for (const Row &row : rows(bounds.width(), bounds.height())) {
        for (const Element &element : row.elements) {
            // A row moves as a whole by its share of the spare width: 100 available, 90 used and a
            // factor of 0.5 shift it by 5. An overfull row has negative spare width and can start
            // left of the bounds.
            const double x = bounds.x() + element.x + unit.x() * (bounds.width() - row.width);
            const double y = bounds.y() + row.yOffset + unit.y() * (row.height - element.size.height());
            m_items[size_t(element.index)]->setGeometry(QRect(QPointF(x, y).toPoint(), element.size));
        }
    }
}

} // namespace MoreUI
