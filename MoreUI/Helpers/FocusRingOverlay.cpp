/*
 * Places a click-through widget over what has the focus and paints a rounded ring in it. track()
 * reads the corner radius and outset that the setters left on the target as dynamic properties,
 * ringPart() is given its rectangle and radius, and both hand over to placeOn().
 */
#include "MoreUI/Helpers/FocusRingOverlay.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>

#include <algorithm>

namespace MoreUI {

namespace {

constexpr qreal ringWidth = 2;
constexpr qreal defaultRingRadius = 6;
constexpr char ringRadiusProperty[] = "MoreUI.focusRingRadius";
constexpr char ringOutsetProperty[] = "MoreUI.focusRingOutset";

} // namespace

FocusRingOverlay::FocusRingOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hideFromAccessibility(*this); // the focus it marks is told by the focused control itself
}

void FocusRingOverlay::track(QWidget *target)
{
    // An unset radius falls back to 6, while one set to 0 stays 0 and, without an outset, gives
    // square corners.
    const QVariant radius = target->property(ringRadiusProperty);
    const int outset = target->property(ringOutsetProperty).toInt();
    // Grows with the outset to keep the curve parallel to the control's edge: 6 with an outset of
    // 3 gives 9.
    m_radius = (radius.isValid() ? radius.toReal() : defaultRingRadius) + outset;
    m_scheme = target;
    placeOn(target->parentWidget(), target->geometry().adjusted(-outset, -outset, outset, outset),
        target->isVisible(), true);
}

void FocusRingOverlay::ringPart(QWidget *owner, const QRect &rect, qreal radius)
{
    m_radius = radius;
    m_scheme = owner;
    placeOn(owner, rect, true, false);
}

void FocusRingOverlay::placeOn(QWidget *parent, const QRect &geometry, bool visible, bool restack)
{
    // Called from the owner's repaints too: a ring already in place is left alone.
    if (!restack && parentWidget() == parent && this->geometry() == geometry && isVisible() == visible)
        return;
    if (parentWidget() != parent)
        setParent(parent);
    // Comes after setParent(), which hides a widget and makes its position relative to the new
    // parent.
    setGeometry(geometry);
    setVisible(visible);
    raise();
    update();
}

void FocusRingOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintFocusRing(p, rect(), m_radius, colorScheme(m_scheme ? m_scheme.data() : this) == ColorScheme::dark);
}

void paintFocusRing(QPainter &painter, const QRectF &rect, qreal radius, bool dark)
{
    const qreal inset = ringWidth / 2;
    // The pen's centre line runs 1 inside the rectangle, so the 2 wide stroke stays within it. For
    // a height of 20 and a radius of 16 the corner is min(16, 10) - 1 = 9; the lower bound stops a
    // radius below 1 from going negative.
    const qreal corner = std::max<qreal>(0, std::min(radius, rect.height() / 2.0) - inset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(SystemColors::keyboardFocusIndicator(dark), ringWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), corner, corner);
    painter.restore();
}

void setFocusRingRadius(QWidget &widget, qreal radius)
{
    widget.setProperty(ringRadiusProperty, radius);
}

void setFocusRingOutset(QWidget &widget, int outset)
{
    widget.setProperty(ringOutsetProperty, outset);
}

} // namespace MoreUI
