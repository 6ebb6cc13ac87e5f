/*
 * Lays out, paints and hit-tests two toggle looks, a sliding switch after the label and a check
 * box before it. For each, one rectangle function serves both painting and clicks, so the area
 * that reacts is the area drawn. The switch keeps its knob offset as an animated value on the
 * button, while the box hands its background and animation to a RectTheme member. The size hints
 * repeat the sums used for placing the parts, so a changed gap or width must be changed in both.
 */
#include "MoreUI/Styles/ToggStyle.h"

#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"
#include "MoreUI/Styles/ToggleRow.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace MoreUI {

namespace {

constexpr double sliderWidth = 50;
constexpr double sliderGap = 10;
// The knob's centre moves this far to either side of the track's centre: on a track 50 wide it
// rests at 25 - 11 = 14 or 25 + 11 = 36.
constexpr double knobTravel = 11;
constexpr char knobKey[] = "slider.knob";

constexpr double taoMark = 7;
constexpr double taoPadding = 5;
// 7 + 2 * 5 = 17 on each side.
constexpr double taoBox = taoMark + 2 * taoPadding;

// Saves and restores around the fill so the blend mode does not reach what is painted next, such
// as the white knob.
void tintedFill(QPainter &painter, const QPainterPath &shape, ColorScheme scheme, Blender level)
{
    painter.save();
    painter.setCompositionMode(blenderMode(scheme));
    painter.fillPath(shape, blenderGrey(scheme, level));
    painter.restore();
}

} // namespace

ToggStyle::Slider::Slider(const QColor &color, double height)
    : m_color(color)
    , m_height(std::isfinite(height) && height > 0 ? height : 0) // no negative or unknown size
{ }

// A height of 20 leaves 44 x 14 and so a knob of 14; a height of 4 would leave -2, which becomes
// 0.
double ToggStyle::Slider::knobDiameter(const StyledButton &button) const
{
    const QRectF inner = switchRect(button).adjusted(3, 3, -3, -3);
    return std::max(0.0, std::min(inner.width(), inner.height()));
}

QRectF ToggStyle::Slider::switchRect(const StyledButton &button) const
{
    // A label 40 wide puts the switch at 40 + 16 + 10 = 66, and sizeHint() then asks for 66 + 50 =
    // 116.
    const double left = button.labelSizeHint().width() + 2 * ToggleRow::spacing + sliderGap;
    return ToggleRow::controlRect(button, left, QSizeF(sliderWidth, m_height));
}

QSize ToggStyle::Slider::sizeHint(const StyledButton &button) const
{
    const QSize label = button.labelSizeHint();
    return { int(std::ceil(label.width() + 2 * ToggleRow::spacing + sliderGap + sliderWidth)),
        std::max(label.height(), int(std::ceil(m_height))) };
}

bool ToggStyle::Slider::hitButton(const StyledButton &button, const QPoint &pos) const
{
    return switchRect(button).contains(pos);
}

void ToggStyle::Slider::attached(StyledButton &button, const ButtonState &)
{
    // The state argument is not needed, because the helper reads the checked flag from the button
    // itself.
    ToggleRow::attach(button, knobKey, -knobTravel, knobTravel);
}

void ToggStyle::Slider::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    // Only a change of the checked flag moves the knob; hover and press leave it where it is.
    ToggleRow::follow(button, previous, current, knobKey, -knobTravel, knobTravel, Animation::linear(0.1));
}

void ToggStyle::Slider::paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    button.paintLabel(painter, ToggleRow::labelRect(button, 0));

    const QRectF track = switchRect(button);
    QPainterPath pill;
    pill.addRoundedRect(track, 20, 20);
    tintedFill(painter, pill, state.scheme, Blender::lvl_4);
    if (state.checked) {
        painter.save();
        // The colour lies over the grey pill already painted, which shows through by 0.3. It
        // appears at once with the checked state, while the knob is still gliding.
        painter.setOpacity(0.7);
        painter.fillPath(pill, m_color);
        painter.restore();
    }

    const double diameter = knobDiameter(button);
    const QPointF centre = track.center() + QPointF(button.animatedValue(knobKey), 0);
    const QRectF knob(centre - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob);
    painter.restore();
    // Shares the knob's centre, so the 8 x 8 mark travels with it.
    SymbolIcons::paint(painter, QRectF(centre - QPointF(4, 4), QSizeF(8, 8)),
        state.checked ? QStringLiteral("checkmark") : QStringLiteral("xmark"),
        state.checked ? m_color : SystemColors::gray());
}

ToggStyle::Tao::Tao()
    : m_box(4)
{ }

QRectF ToggStyle::Tao::boxRect(const StyledButton &button)
{
    // One lower than centred: in a button 24 high the top is (24 - 17) / 2 + 1 = 4.5.
    return ToggleRow::controlRect(button, 0, QSizeF(taoBox, taoBox)).translated(0, 1);
}

QSize ToggStyle::Tao::sizeHint(const StyledButton &button) const
{
    const QSize label = button.labelSizeHint();
    return { int(std::ceil(taoBox + ToggleRow::spacing + label.width())),
        std::max(label.height(), int(std::ceil(taoBox + 1))) };
}

bool ToggStyle::Tao::hitButton(const StyledButton &button, const QPoint &pos) const
{
    return boxRect(button).contains(pos);
}

void ToggStyle::Tao::attached(StyledButton &button, const ButtonState &state)
{
    // Has to be done here, since the box style only sets its own animated level.
    button.setCheckable(true);
    m_box.attached(button, state);
}

void ToggStyle::Tao::stateChanged(
    StyledButton &button, const ButtonState &previous, const ButtonState &current)
{
    m_box.stateChanged(button, previous, current);
}

void ToggStyle::Tao::paint(QPainter &painter, const StyledButton &button, const ButtonState &state) const
{
    const QRectF box = boxRect(button);
    // Comes before the outline and the mark, which would otherwise be covered.
    m_box.paintBackground(painter, button, box);

    painter.save();
    painter.setCompositionMode(blenderMode(state.scheme));
    painter.setPen(QPen(blenderGrey(state.scheme, Blender::lvl_3), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide straddles its path, so moving the path in by 0.5 keeps the whole stroke inside
    // the box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (state.checked) {
        SymbolIcons::paint(painter, box.adjusted(taoPadding, taoPadding, -taoPadding, -taoPadding),
            QStringLiteral("checkmark"), blenderGrey(state.scheme, Blender::lvl_6));
    }
    painter.restore();

    // Starts at 17 + 8 = 25, after the restore, so the label is not blended.
    button.paintLabel(painter, ToggleRow::labelRect(button, taoBox + ToggleRow::spacing));
}

} // namespace MoreUI
