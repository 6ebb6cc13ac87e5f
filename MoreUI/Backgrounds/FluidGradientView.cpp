/*
 * Holds two layers of blobs and one list of timers that sets them moving. create() fits a layer to
 * its colours, update() builds a timer for each blob, and advance() starts the moves that are due.
 * Timers refer to blobs by layer and index, so update() has to follow any create() that changes a
 * layer's size. All randomness comes from m_random, so the order of these calls is part of what
 * makes a seed repeatable.
 */
#include "MoreUI/Backgrounds/FluidGradientView.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace MoreUI {

namespace {

void paintLayer(QImage &image, const std::vector<BlobLayer> &layer, double scale, double now)
{
    QPainter painter(&image);
    const QTransform base = QTransform::fromScale(scale, scale);
    // The area is given in unscaled units, since the base transform brings it back to the image's
    // size.
    const QSizeF area(image.width() / scale, image.height() / scale);
    for (const BlobLayer &blob : layer)
        blob.paint(painter, base, area, now);
}

} // namespace

FluidGradientView::FluidGradientView(const std::vector<QColor> &blobs, const std::vector<QColor> &highlights,
    double speed, quint32 seed, double now)
    : m_random(seed)
    , m_speed(speed)
{
    create(blobs, m_baseLayer);
    create(highlights, m_highlightLayer);
    update(speed, now);
}

void FluidGradientView::create(const std::vector<QColor> &colors, std::vector<BlobLayer> &layer)
{
    if (layer.size() > colors.size())
        layer.erase(layer.begin() + std::ptrdiff_t(colors.size()), layer.end());
    for (size_t i = 0; i < colors.size(); ++i) {
        if (i < layer.size())
            layer[i].setColor(colors[i]);
        else
            layer.emplace_back(colors[i], m_random);
    }
}

void FluidGradientView::update(double speed, double now)
{
    // Cleared before the speed is checked, so that a speed of zero leaves no timers. Moves under
    // way are not cut short by this.
    m_timers.clear();
    m_speed = speed;
    // Zero, negative, infinite or not a number: the gradient stands still.
    if (!(std::isfinite(speed) && speed > 0))
        return;
    for (const bool highlight : { false, true }) {
        const size_t count = highlight ? m_highlightLayer.size() : m_baseLayer.size();
        for (size_t i = 0; i < count; ++i) {
            // A speed of 0.1 gives intervals from 9 up to 11; the spread keeps the blobs from
            // moving in step.
            const double interval = (0.9 + 0.2 * m_random.generateDouble()) / speed;
            m_timers.push_back({ highlight, i, interval, now + interval });
        }
    }
}

void FluidGradientView::advance(double now)
{
    // Each due blob moves once, the earliest first; one whose timer fell
    // behind the frame takes its next turn a whole interval from now, so a
    // frame costs at most one move per blob whatever the speed.
    std::vector<Timer *> due;
    // The pointers stay valid because nothing is added to m_timers during this call.
    for (Timer &timer : m_timers) {
        if (timer.next <= now)
            due.push_back(&timer);
    }
    std::ranges::sort(due, [](const Timer *a, const Timer *b) { return a->next < b->next; });
    for (Timer *timer : due) {
        BlobLayer &blob = (timer->highlight ? m_highlightLayer : m_baseLayer)[timer->index];
        // The move starts at the time it was due, not at the frame's time, so a late frame shows
        // it already on its way.
        blob.animate(m_speed, timer->next, m_random);
        timer->next += timer->interval;
        // With an interval of 10, a timer due at 100 and a frame at 125, the move starts at 100
        // and the next one is due at 135, not 110.
        if (timer->next <= now)
            timer->next = now + timer->interval;
    }
}

bool FluidGradientView::isMoving(double now) const
{
    auto moving = [now](const BlobLayer &blob) { return blob.isMoving(now); };
    // A waiting timer counts as motion even while every blob rests, because its move is only made
    // if frames keep calling advance().
    return !m_timers.empty() || std::ranges::any_of(m_baseLayer, moving)
        || std::ranges::any_of(m_highlightLayer, moving);
}

void FluidGradientView::paint(QImage &base, QImage &highlights, double scale, double now) const
{
    paintLayer(base, m_baseLayer, scale, now);
    if (m_highlightLayer.empty())
        return;
    paintLayer(highlights, m_highlightLayer, scale, now);
    QPainter painter(&base);
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.drawImage(0, 0, highlights);
}

} // namespace MoreUI
