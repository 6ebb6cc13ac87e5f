/*
 * Draws a tile with the mark of the current state and cross-fades from the previous mark when the
 * state changes. A left click calls the action; if the owner answers with setState(), the old
 * state moves to m_previous and m_fade runs from 0 to 1, repainting as it changes.
 */
#include "MoreUI/Controls/ToggleMixed.h"

#include "MoreUI/Painting/Fonts.h"
#include "MoreUI/Painting/SystemColors.h"
#include "MoreUI/Styles/Theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace MoreUI {

namespace {

constexpr double tileCornerRadius = 5;
constexpr double stateFadeSeconds = 0.3;

} // namespace

QString ToggleMixed::CheckState::str() const
{
    switch (value) {
    case on:
        return QStringLiteral("\u2713");
    case off:
        return QStringLiteral(" ");
    case mixed:
        return QStringLiteral("\u25A0");
    }
    return {};
}

QColor ToggleMixed::CheckState::color() const
{
    return value == off ? SystemColors::gray() : SystemColors::green();
}

double ToggleMixed::CheckState::isOn() const
{
    return value == on ? 4.5 : value == off ? -4.5 : 50;
}

double ToggleMixed::CheckState::cornerRadius() const
{
    return value == mixed ? 4 : 14;
}

double ToggleMixed::CheckState::rectangleSize() const
{
    return value == mixed ? 1.33 : 1.1;
}

double ToggleMixed::CheckState::rotationAngle() const
{
    return value == on ? 90 : value == off ? 0 : 45;
}

void ToggleMixed::CheckState::toggle()
{
    value = value == on ? off : on;
}

ToggleMixed::CheckState ToggleMixed::CheckState::toggled() const
{
    CheckState next = *this;
    next.toggle();
    return next;
}

ToggleMixed::ToggleMixed(CheckState state, double width, double height, std::function<void()> action, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_previous(state)
    , m_width(width)
    , m_height(height)
    , m_action(std::move(action))
    , m_fade(1, this)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_fade, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void ToggleMixed::setState(CheckState state)
{
    // Without this check a repeated state would become its own predecessor and fade in again.
    if (state == m_state)
        return;
    m_previous = m_state;
    m_state = state;
    // A change in mid-fade starts over: going from on to mixed and quickly to off, the mixed mark
    // is at once shown in full as the old one.
    m_fade.setValue(0);
    m_fade.animateTo(1, Animation::easeInOut(stateFadeSeconds));
    update();
}

QSize ToggleMixed::sizeHint() const
{
    return { int(std::ceil(m_width)), int(std::ceil(m_height)) };
}

void ToggleMixed::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF tile(0, 0, m_width, m_height);
    // The widget's size is rounded up, so a tile 20.5 wide sits in 21 pixels, 0.25 from the left.
    tile.moveCenter(QRectF(rect()).center());
    QPainterPath clip;
    clip.addRoundedRect(tile, tileCornerRadius, tileCornerRadius);
    painter.setClipPath(clip);
    QPainterPath fill;
    fill.addRect(tile);
    themeFill(painter, fill, colorScheme(this), { ShapeTheme::Normal { Blender::lvl_2 } });
    painter.setFont(Fonts::text(13));
    painter.setPen(Qt::white);
    const double fade = m_fade.value();
    // At a fade of 0.25 the old mark has opacity 0.75 and the new one 0.25. The tile is filled
    // before the opacity is set, so just the marks fade.
    if (fade < 1) {
        painter.setOpacity(1 - fade);
        painter.drawText(tile, Qt::AlignCenter, m_previous.str());
    }
    painter.setOpacity(fade);
    painter.drawText(tile, Qt::AlignCenter, m_state.str());
}

void ToggleMixed::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_action)
        m_action();
}

} // namespace MoreUI
