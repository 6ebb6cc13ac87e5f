/*
 * Draws a spinner whose position is worked out from the clock at each paint instead of being
 * stored, so the timer only asks for repaints. The timer runs from show to hide, and an animated
 * opacity fades the spinner in.
 */
#include "MoreUI/Controls/LoadingView.h"

#include <QPainter>

#include <cmath>

namespace MoreUI {

namespace {

constexpr int spinnerTicks = 12;
constexpr double fadeInSeconds = 1.0;

} // namespace

LoadingView::LoadingView(QWidget *parent)
    : QWidget(parent)
    , m_opacity(0, this)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setInterval(1000 / spinnerTicks);
    connect(&m_turn, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&m_opacity, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void LoadingView::setAnimationClock(const AnimationClock &clock)
{
    // Only the address is kept, so the clock must outlive its use here.
    m_clock = &clock;
    m_opacity.setClock(clock);
}

void LoadingView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The fade starts on the first show only; a spinner hidden and shown again does not start over
    // from transparent.
    if (!m_appeared) {
        m_appeared = true;
        m_opacity.animateTo(1, Animation::linear(fadeInSeconds));
    }
    m_turn.start();
}

void LoadingView::hideEvent(QHideEvent *event)
{
    m_turn.stop();
    QWidget::hideEvent(event);
}

void LoadingView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity.value());
    const double radius = std::min(width(), height()) / 2.0;
    painter.translate(rect().center() + QPointF(0.5, 0.5));
    // One turn a second in steps of a tick; the leading tick is the darkest.
    const int lead = int(std::fmod(m_clock->now(), 1.0) * spinnerTicks);
    QColor color = palette().color(QPalette::WindowText);
    QPen pen(color, std::max(1.0, radius / 7), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < spinnerTicks; ++i) {
        // Adding the tick count keeps the remainder from going negative: with lead 2, tick 11 gets
        // age 3 and an alpha of about 0.8. The leading tick has age 0 and alpha 1, the oldest age
        // 11 and alpha 0.25.
        const int age = (lead - i + spinnerTicks) % spinnerTicks;
        color.setAlphaF(1.0 - 0.75 * age / (spinnerTicks - 1));
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(i * 360.0 / spinnerTicks);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}

} // namespace MoreUI
