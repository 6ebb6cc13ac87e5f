/*
 * Lays out and paints a check box row: a square control, a gap, then the label. The check mark is
 * one animated opacity on the button, which ToggleRow starts and moves and paint reads. Painting
 * and hit testing both use boxRect, so the drawn box and the clickable area stay together.
 */
#include "MoreUI/Styles/CheckboxToggleStyle.h"

#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Styles/RadioBtnToggleStyle.h"
#include "MoreUI/Styles/ToggleRow.h"

#include <QPainter>
#include <QPainterPath>

namespace MoreUI {

namespace {

constexpr double checkboxSide = 25;
constexpr double checkboxMark = 14;
constexpr char markKey[] = "checkbox.mark";

} // namespace

std::shared_ptr<CheckboxToggleStyle> CheckboxToggleStyle::checkboxCust()
{
    return std::make_shared<CheckboxToggleStyle>();
}

std::shared_ptr<RadioBtnToggleStyle> CheckboxToggleStyle::radioBtnCust()
{
    return std::make_shared<RadioBtnToggleStyle>(25, 4);
}

QRectF CheckboxToggleStyle::boxRect(const StyledButton &button)
{
    return ToggleRow::controlRect(button, 0, QSizeF(checkboxSide, checkboxSide));
}

QSize CheckboxToggleStyle::sizeHint(const StyledButton &button) const
{
    const QSize label = button.labelSizeHint();
    // The width adds the same side and gap that paint skips before the label. A label 16 high
    // still gives a height of 25, enough for the box.
    return { int(checkboxSide + ToggleRow::spacing) + label.width(),
        std::max(label.height(), int(checkboxSide)) };
}

bool CheckboxToggleStyle::hitButton(const StyledButton &button, const QPoint &pos) const
{
    return boxRect(button).contains(pos);
}

void CheckboxToggleStyle::attached(StyledButton &button, const ButtonState &)
{
    // 0 and 1 are the mark's opacity when off and on; stateChanged has to pass the same pair.
    ToggleRow::attach(button, markKey, 0, 1);
}

void CheckboxToggleStyle::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    ToggleRow::follow(button, previous, current, markKey, 0, 1, Animation::easeInOut(0.1));
}

void CheckboxToggleStyle::paint(QPainter &painter, const StyledButton &button, const ButtonState &) const
{
    const QRectF box = boxRect(button);
    const QColor foreground = button.palette().color(QPalette::ButtonText);
    QPainterPath outline;
    outline.addRoundedRect(box, 5, 5);
    painter.save();
    // The 2-point line is centred on the outline and clipped to it, so one point shows inside.
    painter.setClipPath(outline);
    QPen pen(foreground, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    // Set after the outline is drawn, so the mark fades and the box does not. At 14 points in a
    // box of 25 the mark leaves (25 - 14) / 2 = 5.5 on every side and stays inside the clip.
    painter.setOpacity(button.animatedValue(markKey));
    const QPointF half(checkboxMark / 2, checkboxMark / 2);
    SymbolIcons::paint(
        painter, QRectF(box.center() - half, box.center() + half), QStringLiteral("checkmark"), foreground);
    // Ends the clip and the mark's opacity before the label, which lies outside the box.
    painter.restore();
    button.paintLabel(painter, ToggleRow::labelRect(button, checkboxSide + ToggleRow::spacing));
}

} // namespace MoreUI
