/*
 * Breaks the items into rows in rows(), which both measuring and placing call, so the height
 * reported for a width matches the rows laid out at that width. Rows are worked out anew on each
 * call from the items' size hints. The layout owns its items until takeAt() hands one back.
 */
#include "Tavelune/About/FlowLayout.h"

#include <QWidget>

#include <climits>

namespace Tavelune {

FlowLayout::FlowLayout(
    int horizontalSpacing, int verticalSpacing, Qt::Alignment rowAlignment, QWidget *parent)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
    , m_rowAlignment(rowAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QList<FlowLayout::Row> FlowLayout::rows(int maxWidth) const
{
    QList<Row> result;
    Row row;
    for (int i = 0; i < m_items.size(); ++i) {
        const QSize size = m_items[i]->sizeHint();
        // Summed in 64 bits so that large widths cannot overflow. With spacing 8 and width 170,
        // items of 100 and 60 share a row (168); a following 50 would need 226 and starts the
        // next.
        if (!row.items.isEmpty()
            && qint64(maxWidth) < qint64(m_horizontalSpacing) + row.width + size.width()) {
            result.append(row);
            row = { { i }, size.width(), size.height() };
            continue;
        }
        row.height = std::max(row.height, size.height());
        row.width += size.width() + (row.items.isEmpty() ? 0 : m_horizontalSpacing);
        row.items.append(i);
    }
    if (!row.items.isEmpty())
        result.append(row);
    return result;
}

QSize FlowLayout::sizeFor(int proposedWidth) const
{
    const QList<Row> made = rows(proposedWidth);
    if (made.isEmpty())
        return { 0, 0 };
    int widest = 0;
    // Gaps lie between rows: heights 20 and 30 with spacing 6 give 56.
    int height = m_verticalSpacing * int(made.size() - 1);
    for (const Row &row : made) {
        widest = std::max(widest, row.width);
        height += row.height;
    }
    return { proposedWidth != INT_MAX && proposedWidth < widest ? proposedWidth : widest, height };
}

// Large enough for the widest and the tallest item, not for a whole row.
QSize FlowLayout::minimumSize() const
{
    QSize widestItem(0, 0);
    for (const QLayoutItem *item : m_items)
        widestItem = widestItem.expandedTo(item->minimumSize());
    return widestItem;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    int y = rect.top();
    for (const Row &row : rows(rect.width())) {
        int x = rect.left();
        if (m_rowAlignment & Qt::AlignHCenter)
            x += (rect.width() - row.width) / 2;
        for (const int index : row.items) {
            QLayoutItem *item = m_items[index];
            const QSize size = item->sizeHint();
            // A 20 high item in a 30 high row starts 5 lower.
            item->setGeometry(QRect(QPoint(x, y + (row.height - size.height()) / 2), size));
            x += size.width() + m_horizontalSpacing;
        }
        y += row.height + m_verticalSpacing;
    }
}

} // namespace Tavelune
