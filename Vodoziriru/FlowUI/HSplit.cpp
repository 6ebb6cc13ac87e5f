/*
 * Keeps a two-pane splitter at a stored left width. The divider handles the mouse itself instead
 * of leaving it to QSplitterHandle: it turns a drag into setValue(), which clamps and stores the
 * width, and applyValue() then turns that width into pane sizes. Resizing runs applyValue() again,
 * so the stored value, not the splitter's own proportions, decides the layout.
 */
#include "Vodoziriru/FlowUI/HSplit.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace Vodoziriru::FlowUI {

namespace {
constexpr int kGrabWidth = 5;
constexpr int kDragThreshold = 10;
} // namespace

// The divider: a one-pixel line that fades out at both ends, in the middle of
// a wider grab area. A drag moves it once the pointer has gone 10 pixels.
class HSplit::Divider final : public QSplitterHandle
{
public:
    explicit Divider(HSplit *split)
        : QSplitterHandle(Qt::Horizontal, split)
        , m_split(split)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor line = palette().color(QPalette::WindowText);
        QLinearGradient fade(0, 0, 0, height());
        const auto at = [&](double position, double alpha) {
            QColor c = line;
            c.setAlphaF(float(alpha));
            fade.setColorAt(position, c);
        };
        at(0, 0);
        at(1.0 / 3, 0.5);
        at(2.0 / 3, 0.5);
        at(1, 0);
        painter.fillRect(QRect(width() / 2, 0, 1, height()), fade);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressAt = event->globalPosition();
        m_startWidth = m_split->value();
        m_dragging = false;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPointF moved = event->globalPosition() - m_pressAt;
        // The distance counts in both directions: 6 right and 8 down gives 10 and starts the drag,
        // which then moves the divider by the 6 alone. Once started, it goes on even if the
        // pointer returns near the press point.
        if (!m_dragging && std::hypot(moved.x(), moved.y()) < kDragThreshold)
            return;
        m_dragging = true;
        m_split->setValue(m_startWidth + moved.x());
    }

    void mouseReleaseEvent(QMouseEvent *) override { m_dragging = false; }

private:
    HSplit *m_split;
    QPointF m_pressAt;
    double m_startWidth = 0;
    bool m_dragging = false;
};

HSplit::HSplit(
    const QString &id, double defaultWidth, double min, QWidget *left, QWidget *right, QWidget *parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_value(defaultWidth, key(id))
    , m_min(min)
{
    setHandleWidth(kGrabWidth);
    setChildrenCollapsible(false);
    setOpaqueResize(true);
    addWidget(left);
    addWidget(right);
    // Widget widths are whole pixels, so a min of 120.5 becomes 121 and the pane does not fall
    // below it.
    left->setMinimumWidth(int(std::ceil(min)));
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    applyValue();
}

QSplitterHandle *HSplit::createHandle()
{
    return new Divider(this);
}

void HSplit::setValue(double width)
{
    // With a min of 120, a width of 80 is stored as 120.
    m_value.setWrappedValue(width > m_min ? width : m_min);
    applyValue();
}

void HSplit::applyValue()
{
    // Sizes make sense only once both panes have been added.
    if (count() < 2)
        return;
    const int left = int(std::lround(value()));
    // At a width of 800 and a value of 250, the right pane gets 800 - 250 - 5 = 545; in a window
    // too narrow it gets 0, not a negative size.
    const int rest = std::max(0, width() - left - handleWidth());
    setSizes({ left, rest });
}

void HSplit::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    applyValue();
}

} // namespace Vodoziriru::FlowUI
