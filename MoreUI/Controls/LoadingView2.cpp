/*
 * Draws a ring whose arc eases after a target that jumps on each timer tick. A show event
 * subscribes to the timer, a tick moves m_value and retargets m_shown, and changes of m_shown
 * request a repaint that reads the eased value. A hide event drops the subscription but keeps
 * m_value, so the gauge goes on from there when shown again.
 */
#include "MoreUI/Controls/LoadingView2.h"

#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>
#include <QRandomGenerator>

namespace MoreUI {

LoadingView2::LoadingView2(QWidget *parent, Vodoziriru::TimerSource &timers, std::function<double()> random)
    : QWidget(parent)
    , m_timer(Vodoziriru::TimerPublisher(tickSeconds, timers))
    , m_random(random ? std::move(random) : [] { return QRandomGenerator::global()->generateDouble(); })
    , m_shown(0, this)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_shown, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

double LoadingView2::nextValue(double value, double random)
{
    if (value >= 100)
        return 5;
    // From 90 with random 0.5 the sum is 90 + 1 + 12 = 103, capped to 100; the next tick then
    // gives 5.
    return std::min(100.0, value + 1 + 24 * random);
}

void LoadingView2::tick()
{
    m_value = nextValue(m_value, m_random());
    m_shown.animateTo(m_value, Animation::easeInOut(tickSeconds));
    update();
}

void LoadingView2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A repeated show event keeps the running subscription, so the ticks are not doubled.
    if (!m_ticks)
        m_ticks = m_timer->sink([this](const QDateTime &) { tick(); });
}

void LoadingView2::hideEvent(QHideEvent *event)
{
    m_ticks.reset();
    QWidget::hideEvent(event);
}

void LoadingView2::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = 3;
    // Half the pen lies outside the ellipse, so the ring is one pen width smaller than the shorter
    // side.
    QRectF ring(0, 0, std::min(width(), height()) - line, std::min(width(), height()) - line);
    ring.moveCenter(QRectF(rect()).center());
    QColor track = SystemColors::gray();
    track.setAlphaF(0.3);
    painter.setPen(QPen(track, line));
    painter.drawEllipse(ring);
    painter.setPen(QPen(palette().color(QPalette::Highlight), line, Qt::SolidLine, Qt::FlatCap));
    // From the top, clockwise.
    painter.drawArc(ring, 90 * 16, -int(360 * 16 * std::clamp(m_shown.value(), 0.0, 100.0) / 100));
}

} // namespace MoreUI
