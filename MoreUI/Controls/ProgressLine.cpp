/*
 * Paints a bound ratio as a rounded bar. The subscription turns a new ratio into a glide of
 * m_shown, whose changes request repaints, and painting converts the value of the moment into a
 * width.
 */
#include "MoreUI/Controls/ProgressLine.h"

#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace MoreUI {

namespace {

// The length of the platform's default linear animation.
constexpr double fillGlideSeconds = 0.35;
constexpr double progressCornerRadius = 45;

} // namespace

ProgressLine::ProgressLine(Vodoziriru::Published<double> &progressRatio, const QColor &fillColor, QWidget *parent)
    : QWidget(parent)
    , m_fillColor(fillColor)
    , m_shown(progressRatio.get(), this)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(&m_shown, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    m_subscription = progressRatio.sink([this](double ratio) {
        // m_shown starts at the ratio bound at construction, so receiving that same ratio, or the
        // current target again, does not restart a glide.
        if (ratio != m_shown.target())
            m_shown.animateTo(ratio, Animation::linear(fillGlideSeconds));
        update();
    });
}

double ProgressLine::fillWidth(double ratio, double width)
{
    // The negated test also catches NaN, which compares false. For a width of 120, 0.25 gives 30,
    // while 1.5 gives 180 and is cut to 120.
    if (!(ratio > 0))
        return 0;
    return std::min(ratio * width, width);
}

void ProgressLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = rect();
    // Half of each side limits the radius: at 120 by 4 it becomes 2, making the ends half circles.
    const double radius = std::min({ progressCornerRadius, track.width() / 2, track.height() / 2 });
    QPainterPath clip;
    clip.addRoundedRect(track, radius, radius);
    painter.setClipPath(clip);
    QColor grey = SystemColors::gray();
    grey.setAlphaF(0.3);
    painter.fillRect(track, grey);
    const double fill = fillWidth(m_shown.value(), track.width());
    if (fill > 0)
        painter.fillRect(QRectF(track.left(), track.top(), fill, track.height()), m_fillColor);
}

} // namespace MoreUI
