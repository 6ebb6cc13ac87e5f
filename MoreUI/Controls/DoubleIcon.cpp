/*
 * Lays out and paints a symbol with a badge. One function turns a widget size into three
 * rectangles, and painting follows them: the main symbol is rendered to an image of its own, the
 * hole is punched into that image, and the badge is drawn over the result. The size hint counts
 * the padded badge but not the offset.
 */
#include "MoreUI/Controls/DoubleIcon.h"

#include "MoreUI/Painting/SymbolIcons.h"

#include <QPainter>

#include <cmath>

namespace MoreUI {

DoubleIcon::DoubleIcon(const QString &icon, std::optional<QColor> iconColor, double iconSize,
    const QString &subIcon, std::optional<QColor> subIconColor, double subIconSize, double subOffsetX,
    double subOffsetY, double maskPadding, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_iconColor(iconColor)
    , m_iconSize(iconSize)
    , m_subIcon(subIcon)
    , m_subIconColor(subIconColor)
    , m_subIconSize(subIconSize)
    , m_offsetX(subOffsetX)
    , m_offsetY(subOffsetY)
    , m_maskPadding(maskPadding)
{ }

DoubleIcon::Geometry DoubleIcon::geometry(const QSizeF &size) const
{
    const double s = m_subIconSize + m_maskPadding;
    const double side = std::max(m_iconSize, s);
    // With a 20 icon, a 10 badge and padding 2, the hole is 12 and the stack 20. In a 30 by 30
    // view the corner is at 25, so the icon spans 5 to 25, the hole 13 to 25 and the badge 14 to
    // 24, before any offset.
    const QPointF corner(
        (size.width() - side) / 2 + side, (size.height() - side) / 2 + side); // the stack's bottom-right
    Geometry g;
    g.icon = QRectF(corner.x() - m_iconSize, corner.y() - m_iconSize, m_iconSize, m_iconSize);
    g.hole = QRectF(corner.x() - s, corner.y() - s, s, s).translated(m_offsetX, m_offsetY);
    g.badge = QRectF(0, 0, m_subIconSize, m_subIconSize);
    g.badge.moveCenter(g.hole.center());
    return g;
}

QSize DoubleIcon::sizeHint() const
{
    const int side = int(std::ceil(std::max(m_iconSize, m_subIconSize + m_maskPadding)));
    return { side, side };
}

void DoubleIcon::paintEvent(QPaintEvent *)
{
    const Geometry g = geometry(size());
    const QColor text = palette().color(QPalette::WindowText);
    QImage icon = SymbolIcons::image(
        m_icon, g.icon.size(), m_iconColor.value_or(text), devicePixelRatioF());
    if (!icon.isNull()) {
        QPainter cut(&icon);
        cut.setRenderHint(QPainter::Antialiasing);
        // Clear erases whatever it covers, so the brush colour does not matter. Done straight on
        // the widget, it would take the background away too.
        cut.setCompositionMode(QPainter::CompositionMode_Clear);
        cut.setPen(Qt::NoPen);
        cut.setBrush(Qt::black);
        // The hole is in widget coordinates while the image begins at the icon's corner, hence the
        // shift.
        cut.drawEllipse(g.hole.translated(-g.icon.topLeft()));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(g.icon, icon);
    SymbolIcons::paint(painter, g.badge, m_subIcon, m_subIconColor.value_or(text));
}

} // namespace MoreUI
