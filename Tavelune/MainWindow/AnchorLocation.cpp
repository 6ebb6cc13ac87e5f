/*
 * Solves the horizontal and the vertical axis separately with one shared rule and joins the two
 * starts with the unchanged content size.
 */
#include "Tavelune/MainWindow/AnchorLocation.h"

namespace Tavelune {

namespace {

// Where the content starts on one axis of [start, end].
double anchoredStart(double start, double end, double size, double lowInset, double highInset)
{
    const bool low = lowInset != 0;
    const bool high = highInset != 0;
    if (low && !high)
        return start + lowInset;
    if (high && !low)
        return end - highInset - size;
    if (low && high)
        start += lowInset, end -= highInset;
    // With 0 to 100, size 20 and insets 10 and 30, the span becomes 10 to 70 and the start 10 +
    // (60 - 20) / 2 = 30.
    return start + (end - start - size) / 2;
}

} // namespace

QRectF AnchorLocation::place(const QRectF &area, const QSizeF &content) const
{
    const QMarginsF &m = edgeInsects;
    return QRectF(anchoredStart(area.left(), area.right(), content.width(), m.left(), m.right()),
        anchoredStart(area.top(), area.bottom(), content.height(), m.top(), m.bottom()), content.width(),
        content.height());
}

} // namespace Tavelune
