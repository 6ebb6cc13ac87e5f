/*
 * Lays out, paints and hit-tests a row of dots between two arrows, all centred in the widget. The
 * rectangles are computed afresh from the widget's size and the dot count, so painting and
 * clicking agree without stored geometry. The one thing animated is the disc's horizontal centre:
 * setDots() sends it towards the current dot, each change repaints, and a resize puts it straight
 * at its target. Clicks go out as signals and change nothing here until setDots() is called again.
 */
#include "MoreUI/Controls/DotsTabBar.h"

#include "MoreUI/Painting/SymbolIcons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace MoreUI {

namespace {

constexpr double discSlideSeconds = 0.1;

} // namespace

DotsTabBar::DotsTabBar(QWidget *parent)
    : QWidget(parent)
    , m_discX(0, this)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&m_discX, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void DotsTabBar::setDots(qsizetype count, std::optional<qsizetype> current, double previousOpacity, double nextOpacity)
{
    // With no dots before, there is no place to slide from, so the disc is put directly at its
    // target.
    const bool first = m_count == 0;
    m_count = count;
    m_current = current;
    m_previousOpacity = previousOpacity;
    m_nextOpacity = nextOpacity;
    // Depends on the count and current index stored above, so it has to come after them.
    const double target = targetDiscRect().center().x();
    if (first)
        m_discX.setValue(target);
    else if (target != m_discX.target())
        m_discX.animateTo(target, Animation::easeInOut(discSlideSeconds));
    updateGeometry();
    update();
}

double DotsTabBar::dotsWidth() const
{
    // Spacing lies only between dots: five take 5 * 10 + 4 * 8 = 82.
    return m_count > 0 ? m_count * dotSide + (m_count - 1) * dotSpacing : 0;
}

QSize DotsTabBar::sizeHint() const
{
    // Each arrow takes 20 plus 8 on both sides. With five dots the width is 72 + 30 + 82 = 184,
    // and the height is 24.
    const double arrows = 2 * (arrowSide + 2 * arrowPadding);
    return { int(std::ceil(arrows + 2 * barSpacing + dotsWidth())), int(arrowSide + 4) };
}

QRectF DotsTabBar::previousArrowRect() const
{
    // Extra width is split evenly on both sides: at 200 wide with five dots this arrow starts at 8
    // + 8 = 16, and the next one ends at 184.
    const double left = (width() - sizeHint().width()) / 2.0 + arrowPadding;
    return { left, (height() - arrowSide) / 2.0 - 1, arrowSide, arrowSide };
}

QRectF DotsTabBar::nextArrowRect() const
{
    const double right = (width() + sizeHint().width()) / 2.0 - arrowPadding;
    return { right - arrowSide, (height() - arrowSide) / 2.0 - 1, arrowSide, arrowSide };
}

QRectF DotsTabBar::dotRect(qsizetype index) const
{
    // At 200 wide, five dots start at 59, so the third spans 95 to 105, around the bar's centre.
    const double left = (width() - dotsWidth()) / 2.0;
    return { left + index * (dotSide + dotSpacing), (height() - dotSide) / 2.0, dotSide, dotSide };
}

QRectF DotsTabBar::targetDiscRect() const
{
    if (m_current && *m_current >= 0 && *m_current < m_count)
        return dotRect(*m_current);
    // Matching no dot, the disc takes the middle of the bar.
    QRectF middle(0, 0, height(), height());
    middle.moveCenter(QRectF(rect()).center());
    return middle;
}

QRectF DotsTabBar::discRect() const
{
    QRectF disc = targetDiscRect();
    disc.moveCenter(QPointF(m_discX.value(), disc.center().y()));
    return disc;
}

void DotsTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The dots move with the width, so the disc jumps along with them instead of sliding after
    // them.
    m_discX.setValue(targetDiscRect().center().x());
}

void DotsTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    // The arrows: the upward triangle turned a twelfth of a turn either way.
    const auto arrow = [&](const QRectF &r, double degrees, double opacity) {
        painter.save();
        painter.setOpacity(opacity);
        // Rotation turns about the origin, so the origin moves to the arrow's centre and the
        // symbol is drawn around it.
        painter.translate(r.center());
        painter.rotate(degrees);
        SymbolIcons::paint(painter, r.translated(-r.center()), QStringLiteral("triangle.fill"), text);
        painter.restore();
    };
    arrow(previousArrowRect(), 30, m_previousOpacity);
    arrow(nextArrowRect(), -30, m_nextOpacity);
    if (m_count > 0) {
        painter.save();
        painter.setOpacity(0.8);
        // The radius matches the ellipse drawn below, 3 beyond the disc: for a dot of 10 it is 8,
        // full up to 4.8 and clear at the edge.
        QRadialGradient glow(discRect().center(), discRect().width() / 2 + 3);
        glow.setColorAt(0.6, QColor(255, 204, 0, 200));
        glow.setColorAt(1, QColor(255, 204, 0, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(discRect().adjusted(-3, -3, 3, 3));
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawEllipse(discRect());
        painter.restore();
    }
    QPen ring(QColor(255, 255, 255, 128), 1);
    for (qsizetype i = 0; i < m_count; ++i) {
        // Half a pixel inwards keeps the one-pixel ring, which is centred on its path, inside the
        // dot's rectangle.
        const QRectF dot = dotRect(i).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(1, 1, 1, 1)); // near clear, so the whole dot takes the click
        painter.drawEllipse(dot);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot);
    }
}

void DotsTabBar::mousePressEvent(QMouseEvent *event)
{
    // Taken, so the release that acts comes here too.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void DotsTabBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    if (previousArrowRect().contains(at))
        emit previousClicked();
    else if (nextArrowRect().contains(at))
        emit nextClicked();
    // Arrows and dots are 23 apart at any width, so one release cannot hit both.
    for (qsizetype i = 0; i < m_count; ++i) {
        if (dotRect(i).contains(at))
            emit dotClicked(i);
    }
}

} // namespace MoreUI
