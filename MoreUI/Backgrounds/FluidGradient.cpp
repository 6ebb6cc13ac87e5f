/*
 * Ties the blob model, the pacer and the blurred layer together in one widget. Each paint brings
 * the gradient up to the pacer's time, draws it into the layer, blurs it onto the widget and tells
 * the pacer whether further frames are needed.
 */
#include "MoreUI/Backgrounds/FluidGradient.h"

#include <QPainter>

#include <cmath>

namespace MoreUI {

FluidGradient::FluidGradient(const FluidGradientConfig &config, QWidget *parent, const AnimationClock &clock,
    std::optional<quint32> seed)
    : QWidget(parent)
    , m_config(config)
    , m_pacer(this, frameRate, clock)
    , m_gradient(config.blobs, config.highlights, config.speed,
          seed ? *seed : QRandomGenerator::global()->generate(), m_pacer.time())
{
    m_pacer.setMoving(m_gradient.isMoving(m_pacer.time()));
}

void FluidGradient::setConfig(const FluidGradientConfig &config)
{
    const double now = m_pacer.time();
    // Moves already due are made with the old settings, before update() throws their timers away.
    m_gradient.advance(now);
    const bool recolour = config.blobs != m_config.blobs || config.highlights != m_config.highlights;
    if (recolour) {
        m_gradient.create(config.blobs, m_gradient.baseLayer());
        m_gradient.create(config.highlights, m_gradient.highlightLayer());
    }
    if (recolour || config.speed != m_config.speed)
        m_gradient.update(config.speed, now);
    m_config = config;
    m_pacer.setMoving(m_gradient.isMoving(now));
    update();
}

double FluidGradient::blurRadius() const
{
    // A view of 400 by 900 with a power of 0.5 gets a radius of 20.
    return std::pow(std::min(width(), height()), m_config.blur);
}

void FluidGradient::paintEvent(QPaintEvent *)
{
    const double now = m_pacer.time();
    m_gradient.advance(now);
    // begin() sets the size and scale that companion() and scale() return below.
    QImage &blobs = m_layer.begin(size(), devicePixelRatioF(), blurRadius());
    m_gradient.paint(blobs, m_layer.companion(), m_layer.scale(), now);
    QPainter painter(this);
    m_layer.finish(painter, rect());
    m_pacer.setMoving(m_gradient.isMoving(now));
}

} // namespace MoreUI
