/*
 * Paints a round colour button whose selection and hover rings fade with two animated values.
 * setSelected() and setHovered() give those values a target, their changed signals request
 * repaints, and paintEvent() draws from the current values. Entering or leaving with the pointer
 * only emits hoverChanged(); the hover ring waits for a call to setHovered().
 */
#include "Tavelune/StatsPanel/ProjectColorSwatch.h"

#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Projects/ProjectColors.h"
#include "Tavelune/StatsPanel/ProjectColorName.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Painting/StyleFocusRing.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>

namespace Tavelune {

ProjectColorSwatch::ProjectColorSwatch(
    const QString &hex, QWidget *parent, const MoreUI::AnimationClock &clock)
    : ChoiceButton(parent)
    , m_hex(hex)
    , m_selection(0, this, clock)
    , m_hover(0, this, clock)
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(int(targetDiameter));
    setAccessibleName(projectColorName(hex));
    MoreUI::setMarksItsOwnFocus(*this);
    connect(&m_selection, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&m_hover, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

MoreUI::Animation ProjectColorSwatch::ringAnimation() const
{
    // With reduced motion on, the rings get no animation, for hover and selection alike.
    if (MoreUI::AccessibilityFlags::shared().reduceMotion())
        return MoreUI::Animation::none();
    return MoreUI::Animation::spring(0.1, 1.0);
}

void ProjectColorSwatch::setSelected(bool selected)
{
    setChecked(selected);
    // The checked state above changes at once while the ring follows. Comparing targets keeps a
    // repeated call from restarting an animation already heading there.
    if (m_selection.target() != (selected ? 1.0 : 0.0))
        m_selection.animateTo(selected ? 1.0 : 0.0, ringAnimation());
}

void ProjectColorSwatch::setHovered(bool hovered)
{
    m_hovered = hovered;
    if (m_hover.target() != (hovered ? 1.0 : 0.0))
        m_hover.animateTo(hovered ? 1.0 : 0.0, ringAnimation());
}

bool ProjectColorSwatch::hitButton(const QPoint &pos) const
{
    // The widget can be wider than its round target, so the distance from the centre decides. The
    // limit is 22 * 22 / 4 = 121, a radius of 11: an offset of (8, 8) gives 128 and misses. QRectF
    // keeps the half points that QRect::center() would round away.
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= targetDiameter * targetDiameter / 4;
}

void ProjectColorSwatch::enterEvent(QEnterEvent *event)
{
    ChoiceButton::enterEvent(event);
    emit hoverChanged(true);
}

void ProjectColorSwatch::leaveEvent(QEvent *event)
{
    ChoiceButton::leaveEvent(event);
    emit hoverChanged(false);
}

void ProjectColorSwatch::paintEvent(QPaintEvent *)
{
    const ThemeManager &theme = ThemeManager::shared();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(projectColor(m_hex).toQColor());
    painter.drawEllipse(centre, dotDiameter / 2, dotDiameter / 2);

    // Each ring lies inside the 20-point circle, so its width grows inwards.
    const double selection = m_selection.value();
    // The hover ring gives way to the selection ring: at full hover and selection 0.25 it has
    // strength 0.75, and once selection reaches 1 it is not drawn.
    const double hover = m_hover.value() * (1 - selection);
    painter.setBrush(Qt::NoBrush);
    if (hover > 0) {
        QColor colour = MoreUI::SystemColors::secondaryLabel(theme.scheme() == ColorScheme::dark);
        // Alpha must stay within 0 to 1, so an animated value above 1 is capped before scaling.
        colour.setAlphaF(colour.alphaF() * std::min(1.0, hover));
        painter.setPen(QPen(colour, 1));
        painter.drawEllipse(centre, (ringDiameter - 1) / 2, (ringDiameter - 1) / 2);
    }
    if (selection > 0) {
        QColor colour = theme.palette().swatchSelectionRing;
        colour.setAlphaF(colour.alphaF() * std::min(1.0, selection));
        painter.setPen(QPen(colour, 2));
        // A pen straddles its path, so radius 9 with a 2-point pen covers 8 to 10, and the hover
        // ring's radius 9.5 with 1 point covers 9 to 10.
        painter.drawEllipse(centre, (ringDiameter - 2) / 2, (ringDiameter - 2) / 2);
    }
    // The focus ring follows the 22-point target, not the full width the layout may give the
    // widget.
    QRect ring(0, 0, int(targetDiameter), int(targetDiameter));
    ring.moveCenter(rect().center());
    MoreUI::paintStyleFocusRing(painter, *this, ring, targetDiameter / 2);
}

} // namespace Tavelune
