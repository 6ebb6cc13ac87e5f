#include "MoreUI/Backgrounds/AuroraClouds.h"

#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QShowEvent>

namespace MoreUI {

AuroraClouds::AuroraClouds(double blur, const AuroraTheme &theme, std::function<bool()> animationsEnabled,
    QWidget *parent, const AnimationClock &clock, std::optional<quint32> seed)
    : QWidget(parent)
    , m_blur(blur)
    , m_theme(theme)
    , m_animationsEnabled(std::move(animationsEnabled))
    , m_pacer(this, frameRate, clock)
{
    QRandomGenerator random(seed ? *seed : QRandomGenerator::global()->generate());
    auto uniform = [&random](double from, double to) { return from + random.generateDouble() * (to - from); };
    auto cloud = [&](const QColor &color, double rotationStart, double duration, Qt::Alignment alignment) {
        const double ratio = uniform(0.7, 1.4);
        const double x = uniform(-150, 150);
        const double y = uniform(-150, 150);
        // Not yet set off, a cloud rests one full turn ahead of its start angle.
        return Cloud { color, rotationStart, duration, alignment, ratio, QPointF(x, y), rotationStart + 360 };
    };
    m_clouds = { cloud(theme.ellipsesBottomTrailing, 0, 60, Qt::AlignBottom | Qt::AlignRight),
        cloud(theme.ellipsesTopTrailing, 240, 50, Qt::AlignTop | Qt::AlignRight),
        cloud(theme.ellipsesBottomLeading, 120, 80, Qt::AlignBottom | Qt::AlignLeft),
        cloud(theme.ellipsesTopLeading, 180, 70, Qt::AlignTop | Qt::AlignLeft) };
    setAttribute(Qt::WA_OpaquePaintEvent, theme.bg.alpha() == 255);
}

QBrush AuroraClouds::discBrush(const QColor &color, double radius, double scale)
{
    const double halfPixel = 0.5 / scale;
    const double outer = radius + halfPixel;
    QColor clear = color;
    clear.setAlpha(0);
    QRadialGradient gradient(QPointF(0, 0), outer);
    gradient.setColorAt(0, color);
    gradient.setColorAt(std::max(0.0, radius - halfPixel) / outer, color);
    gradient.setColorAt(1, clear);
    return QBrush(gradient);
}

double AuroraClouds::angle(const Cloud &cloud) const
{
    if (!m_pacer.isMoving())
        return cloud.angleAtTurn;
    // Turning towards the start angle is counter-clockwise, away from it clockwise.
    const double direction = m_move ? -1 : 1;
    return cloud.angleAtTurn + direction * 360 * (m_pacer.time() - m_turnStart) / cloud.duration;
}

std::array<QRectF, 4> AuroraClouds::cloudRects() const
{
    std::array<QRectF, 4> rects;
    const double w = width();
    const double h = height();
    for (size_t i = 0; i < m_clouds.size(); ++i) {
        const Cloud &cloud = m_clouds[i];
        // Each cloud is a circle in a band as wide as the view, aligned to its
        // top or bottom edge, carried round the band's centre by its offset.
        const double band = h / cloud.frameHeightRatio;
        const double diameter = std::min(w, band);
        const QPointF centre(w / 2, cloud.alignment & Qt::AlignTop ? band / 2 : h - band / 2);
        const QPointF at = centre + QTransform().rotate(angle(cloud)).map(cloud.offset);
        rects[i] = QRectF(at.x() - diameter / 2, at.y() - diameter / 2, diameter, diameter);
    }
    return rects;
}

void AuroraClouds::paintEvent(QPaintEvent *)
{
    // Blurring the clouds over a uniform ground gives what blurred clouds
    // laid over that ground would, in one opaque layer.
    QImage &clouds = m_layer.begin(size(), devicePixelRatioF(), m_blur, m_theme.bg);
    {
        QPainter cloudPainter(&clouds);
        cloudPainter.setOpacity(0.8);
        const double scale = m_layer.scale();
        const std::array<QRectF, 4> rects = cloudRects();
        for (size_t i = 0; i < rects.size(); ++i) {
            Cloud &cloud = m_clouds[i];
            const double radius = rects[i].width() / 2;
            if (radius <= 0)
                continue;
            if (radius != cloud.discRadius || scale != cloud.discScale)
                cloud.disc = discBrush(cloud.color, radius, scale);
            cloud.discRadius = radius;
            cloud.discScale = scale;
            // A disc painted as a gradient with a one-pixel rim: it moves by
            // fractions of a pixel and keeps its edge smooth at any scale.
            cloudPainter.setTransform(QTransform::fromTranslate(rects[i].center().x(), rects[i].center().y())
                * QTransform::fromScale(scale, scale));
            const double reach = radius + 1 / scale;
            cloudPainter.fillRect(QRectF(-reach, -reach, 2 * reach, 2 * reach), cloud.disc);
        }
    }
    QPainter painter(this);
    m_layer.finish(painter, rect());
}

void AuroraClouds::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous() || !m_animationsEnabled())
        return;
    for (Cloud &cloud : m_clouds)
        cloud.angleAtTurn = angle(cloud);
    m_turnStart = m_pacer.time();
    m_move = !m_move;
    m_pacer.setMoving(true);
}

} // namespace MoreUI
