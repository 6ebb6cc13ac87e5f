#pragma once

#include "MoreUI/Backgrounds/BlobLayer.h"

#include <QRandomGenerator>

#include <vector>

class QImage;

namespace MoreUI {

// The blobs of a fluid gradient and their motion: a base layer of blobs and a
// layer of highlight blobs blended over it in overlay mode. Every blob moves
// on its own timer, every 0.9 / speed to 1.1 / speed seconds (drawn once per
// blob), each move a spring lasting 1 / speed seconds. Time is whatever the
// caller counts in; the same seed and the same times give the same blobs.
class FluidGradientView
{
public:
    FluidGradientView(const std::vector<QColor> &blobs, const std::vector<QColor> &highlights, double speed,
        quint32 seed, double now = 0);

    // Fits a layer's blobs to `colors`: existing blobs take the new colours in
    // place, surplus ones go from the end, missing ones are added at random places.
    void create(const std::vector<QColor> &colors, std::vector<BlobLayer> &layer);
    // Restarts every blob's timer at `now` with new intervals; no blob moves
    // again when `speed` is not positive.
    void update(double speed, double now);
    // Makes every move whose time has come by `now`, in the order they fall due.
    void advance(double now);
    // Whether anything moves from `now` on.
    bool isMoving(double now) const;
    // Draws the blobs at `now` into `base` with the highlights blended over
    // them; `highlights` is scratch of the same size. Both start out clear;
    // `scale` maps unit-area pixels to image pixels.
    void paint(QImage &base, QImage &highlights, double scale, double now) const;

    std::vector<BlobLayer> &baseLayer() { return m_baseLayer; }
    std::vector<BlobLayer> &highlightLayer() { return m_highlightLayer; }
    const std::vector<BlobLayer> &baseLayer() const { return m_baseLayer; }
    const std::vector<BlobLayer> &highlightLayer() const { return m_highlightLayer; }

private:
    struct Timer
    {
        bool highlight;
        size_t index;
        double interval;
        double next;
    };

    QRandomGenerator m_random;
    double m_speed;
    std::vector<BlobLayer> m_baseLayer;
    std::vector<BlobLayer> m_highlightLayer;
    std::vector<Timer> m_timers;
};

} // namespace MoreUI
