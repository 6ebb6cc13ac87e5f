/*
 * Draws a tab from three flags and one animated hover value that runs from 0 to 1. The hover value
 * is set at once on attaching and moved on each state change. The flags are read at paint time, so
 * a changed flag shows at the next repaint without a glide.
 */
#include "MoreUI/Styles/Tab.h"

#include "MoreUI/Styles/AnimatedLook.h"

namespace MoreUI {

namespace {

constexpr char tabHoverKey[] = "tab.hover";

} // namespace

ButtStyle::Tab::Tab(bool isOn, bool isNext, bool isPop)
    : m_isOn(isOn)
    , m_isNext(isNext)
    , m_isPop(isPop)
{ }

void ButtStyle::Tab::attached(StyledButton &button, const ButtonState &state)
{
    button.animated(tabHoverKey).setValue(state.hovered ? 1 : 0);
}

void ButtStyle::Tab::stateChanged(StyledButton &button, const ButtonState &, const ButtonState &current)
{
    AnimatedLook::moveTo(button, tabHoverKey, current.hovered ? 1 : 0);
}

void ButtStyle::Tab::paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    const double hover = button.animatedValue(tabHoverKey);
    const QRectF frame(button.rect());
    painter.save();
    painter.setCompositionMode(blenderMode(state.scheme));
    if (m_isNext) {
        // The tab after the shown one draws its divider-like background only at rest.
        painter.setOpacity((1 - hover) * (m_isOn ? 0 : 1));
        painter.fillRect(frame, blenderGrey(state.scheme, Blender::lvl_1));
    } else {
        // The shown tab stays at level 1; another goes from 2 at rest to 1 under the pointer, so a
        // hover of 0.25 gives 1.75.
        painter.fillRect(frame, blenderGrey(state.scheme, m_isOn ? 1.0 : 2.0 - hover));
    }
    if (m_isPop && m_isOn) {
        // Replaces the opacity set for the background, so the two side bars fade in with the hover
        // alone.
        painter.setOpacity(hover);
        const QColor bar = blenderGrey(state.scheme, Blender::lvl_2);
        const QRectF bars = frame.adjusted(5, 5, -5, -5);
        painter.fillRect(QRectF(bars.left(), bars.top(), 1, bars.height()), bar);
        painter.fillRect(QRectF(bars.right() - 1, bars.top(), 1, bars.height()), bar);
    }
    painter.restore();
    // A fresh save keeps the blend mode and opacity used above away from the label.
    painter.save();
    painter.setOpacity(m_isOn ? 1.0 : 0.5 + 0.5 * hover);
    button.paintLabel(painter, frame);
    painter.restore();
}

} // namespace MoreUI
