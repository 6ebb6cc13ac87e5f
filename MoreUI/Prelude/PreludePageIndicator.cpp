/*
 * Draws a centred row of dots and turns presses on them into page requests. Two positions are
 * kept: m_currentIndex jumps at once, while m_activeDot springs after it and repaints on each
 * change. dotRect() serves both painting and hit testing, so the two agree. A press only calls
 * m_onSelect; the filled dot moves once setCurrentIndex() is called.
 */
#include "MoreUI/Prelude/PreludePageIndicator.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace MoreUI {

PreludePageIndicator::PreludePageIndicator(int pageCount, int currentIndex, std::function<void(int)> onSelect,
    double dotSize, double spacing, QWidget *parent, const AnimationClock &clock)
    : QWidget(parent)
    , m_pageCount(std::max(pageCount, 0))
    , m_currentIndex(currentIndex)
    , m_onSelect(std::move(onSelect))
    , m_dotSize(dotSize)
    , m_spacing(spacing)
    , m_activeDot(currentIndex, this, clock)
{
    connect(&m_activeDot, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void PreludePageIndicator::setCurrentIndex(int index)
{
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    m_activeDot.animateTo(index, Animation::spring(0.4, 0.75, 0));
}

QSize PreludePageIndicator::sizeHint() const
{
    // There is one gap fewer than dots: three dots of 7 with a spacing of 8 take 21 + 16 = 37. The
    // check for no pages avoids a negative width.
    const double width = m_pageCount > 0 ? m_pageCount * m_dotSize + (m_pageCount - 1) * m_spacing : 0;
    return { int(std::ceil(width)), int(std::ceil(m_dotSize)) };
}

QRectF PreludePageIndicator::dotRect(double index) const
{
    const QSize hint = sizeHint();
    const double left = (width() - hint.width()) / 2.0;
    // The index may be fractional while the filled dot glides: with the sizes above, 1.5 lies 22.5
    // from the row's left.
    return { left + index * (m_dotSize + m_spacing), (height() - m_dotSize) / 2.0, m_dotSize, m_dotSize };
}

std::optional<int> PreludePageIndicator::dotAt(QPointF point) const
{
    for (int i = 0; i < m_pageCount; ++i) {
        const QRectF dot = dotRect(i);
        const QPointF d = point - dot.center();
        // Compares squares to spare the root. For a dot of 7 the limit is 12.25, so a press 3
        // across and 1 down (10) hits, and 3 across and 2 down (13) misses.
        if (d.x() * d.x() + d.y() * d.y() <= m_dotSize * m_dotSize / 4)
            return i;
    }
    return std::nullopt;
}

void PreludePageIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor primary = palette().color(QPalette::WindowText);
    QColor faint = primary;
    faint.setAlphaF(0.25);
    for (int i = 0; i < m_pageCount; ++i) {
        // The current page gets no faint dot, so its place stays empty until the filled one
        // arrives.
        if (i == m_currentIndex)
            continue;
        p.setBrush(faint);
        p.drawEllipse(dotRect(i));
    }
    // An index outside the row draws no filled dot.
    if (m_currentIndex >= 0 && m_currentIndex < m_pageCount) {
        p.setBrush(primary);
        p.drawEllipse(dotRect(m_activeDot.value()));
    }
}

void PreludePageIndicator::mousePressEvent(QMouseEvent *event)
{
    if (const auto dot = dotAt(event->position()); dot && m_onSelect)
        m_onSelect(*dot);
}

} // namespace MoreUI
