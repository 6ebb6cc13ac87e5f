/*
 * Draws a slider over a float range, turns wheel and key steps into value changes and offers the
 * value to assistive technology as a percentage. User input from all three goes through
 * editValue(), which lets setValue() clamp and store before it reports a change; a direct
 * setValue() stays silent to listeners of valueEdited. Painting derives everything from the stored
 * state: configuration() gives the progress, currentLook() the colours, and the setters just store
 * and ask for a repaint. The range is kept ordered, since the clamping relies on it.
 */
#include "MoreUI/Controls/CompactSlider.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace MoreUI {

namespace {

constexpr double cornerRadius = 5;
constexpr int maxScaleMarks = 60; // finer steps show no scale

QColor grey(const QColor &color)
{
    // An invalid colour stays invalid; rebuilt from its grey level it would turn into a valid
    // black.
    if (!color.isValid())
        return color;
    const int g = qGray(color.rgb());
    return QColor(g, g, g, color.alpha());
}

QColor withOpacity(QColor color, double opacity)
{
    // Scales the colour's own alpha instead of replacing it: half-transparent at opacity 0.5 ends
    // at a quarter.
    color.setAlphaF(float(color.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return color;
}

double percentOfRange(const CompactSlider &slider, double value)
{
    // An empty range reads as 0, which also avoids dividing by zero. The result keeps two
    // decimals: 1 in a range of 0 to 3 gives 33.33.
    const double span = double(slider.upper()) - slider.lower();
    if (span <= 0)
        return 0;
    return std::round((value - slider.lower()) / span * 10000) / 100;
}

// The slider as a range of 0 to 100 that assistive technology reads and sets.
class CompactSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit CompactSliderAccessible(CompactSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return percentOfRange(slider(), slider().value()); }
    void setCurrentValue(const QVariant &value) override
    {
        CompactSlider &s = slider();
        if (!s.isEnabled())
            return;
        // Maps the percentage back onto the range: 25 in a range of 10 to 20 sets 12.5. Going
        // through editValue() clamps it and reports it like a wheel or key step.
        s.editValue(float(s.lower() + (double(s.upper()) - s.lower()) * value.toDouble() / 100));
    }
    QVariant maximumValue() const override { return 100.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override
    {
        // The step is measured as the percentage one step above the lower end: 0.5 in a range of 0
        // to 2 gives 25. Without a step it is 0, although the keys still move the value.
        return slider().step() > 0 ? percentOfRange(slider(), slider().lower() + slider().step()) : 0.0;
    }

private:
    CompactSlider &slider() const { return *static_cast<CompactSlider *>(widget()); }
};

QAccessibleInterface *compactSliderAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("MoreUI::CompactSlider") && object && object->isWidgetType())
        return new CompactSliderAccessible(static_cast<CompactSlider *>(object));
    return nullptr;
}

} // namespace

CompactSlider::CompactSlider(QWidget *parent)
    : QWidget(parent)
{
    // Factories are global to the application, so the static makes the first slider install it
    // once for all later ones.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(compactSliderAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled)
    setFocusPolicy(Qt::WheelFocus);
    setAttribute(Qt::WA_Hover);
}

void CompactSlider::setValue(float value)
{
    // Compared after clamping, so pushing past an end the value already sits at causes neither a
    // repaint nor an accessibility event.
    const float clamped = std::clamp(value, m_lower, m_upper);
    if (clamped == m_value)
        return;
    m_value = clamped;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, percentOfRange(*this, m_value));
        QAccessible::updateAccessibility(&changed);
    }
}

void CompactSlider::editValue(float value)
{
    // The stored value is compared, not the requested one: a step beyond the end emits nothing,
    // and the signal carries the clamped value.
    const float before = m_value;
    setValue(value);
    if (m_value != before)
        Q_EMIT valueEdited(m_value);
}

void CompactSlider::setRange(float lower, float upper)
{
    // Bounds given in reverse are swapped, because std::clamp needs the lower one first. A value
    // moved by the new range is not reported through valueEdited.
    m_lower = std::min(lower, upper);
    m_upper = std::max(lower, upper);
    m_value = std::clamp(m_value, m_lower, m_upper);
    update();
}

void CompactSlider::setStep(float step)
{
    m_step = std::max(step, 0.0f);
    update();
}

void CompactSlider::setHandleWidth(double width)
{
    m_handleWidth = width;
    update();
}

void CompactSlider::setHandleAndScaleOnHoverOnly(bool onHoverOnly)
{
    m_onHoverOnly = onHoverOnly;
    update();
}

void CompactSlider::setSliderStyle(std::shared_ptr<const CompactSliderStyle> style)
{
    m_style = std::move(style);
    update();
}

CompactSliderConfiguration CompactSlider::configuration() const
{
    const double span = m_upper - m_lower;
    // For example, 3 in a range of 2 to 6 gives 0.25. The lower progress is fixed at 0, so the
    // fill starts at the left edge.
    const double progress = span > 0 ? (m_value - m_lower) / span : 0;
    return { m_hovered, m_dragging, 0, progress };
}

CompactSliderLook CompactSlider::currentLook() const
{
    CompactSliderLook look;
    if (m_style) {
        look = m_style->look(*this, configuration());
    } else {
        look.accent = palette().color(QPalette::Highlight);
        look.secondary = palette().color(QPalette::WindowText);
    }
    // The fallback is filled in before the greying below, so a disabled slider greys the palette's
    // background too.
    if (!look.background.isValid())
        look.background = palette().color(QPalette::Button);
    if (!isEnabled()) {
        look.accent = grey(look.accent);
        look.secondary = grey(look.secondary);
        look.background = grey(look.background);
    }
    return look;
}

void CompactSlider::paintEvent(QPaintEvent *)
{
    const CompactSliderLook look = currentLook();
    const CompactSliderConfiguration config = configuration();
    const QRectF track = QRectF(rect());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(track, cornerRadius, cornerRadius);
    p.setClipPath(shape);
    p.fillRect(track, look.background);

    const double fillRight = track.left() + track.width() * config.upperProgress;
    const double fillLeft = track.left() + track.width() * config.lowerProgress;
    p.fillRect(QRectF(QPointF(fillLeft, track.top()), QPointF(fillRight, track.bottom())),
        withOpacity(look.secondary, m_dragging ? look.focusedFillOpacity : look.fillOpacity));

    // Only the background and the fill have been drawn so far; a drag keeps the handle and scale
    // visible even when the pointer has left.
    if (m_onHoverOnly && !m_hovered && !m_dragging)
        return;
    const double span = m_upper - m_lower;
    if (m_step > 0 && span > 0 && span / m_step <= maxScaleMarks) {
        // The small addition makes up for float rounding: 1 divided by a float step of 0.1 comes
        // out just under 10 and would lose the last mark.
        const int marks = int(std::floor(span / m_step + 1e-4));
        const double markHeight = std::max(2.0, track.height() * 0.25);
        for (int i = 1; i <= marks; ++i) {
            // Whole pixels keep the marks crisp.
            const double x = std::round(track.left() + track.width() * (i * m_step / span));
            // A mark at the right end would fall on the track's edge, so it is left out; its
            // in-between mark is still drawn.
            if (x < track.right() - 1)
                p.fillRect(QRectF(x, track.bottom() - markHeight, 1, markHeight),
                    withOpacity(look.secondary, look.scaleOpacity));
            const double half = std::round(track.left() + track.width() * ((i - 0.5) * m_step / span));
            p.fillRect(QRectF(half, track.bottom() - markHeight / 2, 1, markHeight / 2),
                withOpacity(look.secondary, look.secondaryScaleOpacity));
        }
    }
    const double inset = std::min(3.0, track.height() / 4);
    // Centres the handle on the fill's end but keeps it inside the track. At 80 by 22 with a width
    // of 3, its left side stays between 3 and 74. The inner max keeps the upper limit from
    // dropping below the lower one on a very narrow track, which std::clamp does not allow.
    const double handleX = std::clamp(fillRight - m_handleWidth / 2, track.left() + inset,
        std::max(track.left() + inset, track.right() - inset - m_handleWidth));
    QPainterPath handle;
    handle.addRoundedRect(QRectF(handleX, track.top() + inset, m_handleWidth, track.height() - 2 * inset),
        m_handleWidth / 2, m_handleWidth / 2);
    p.fillPath(handle, m_dragging ? look.accent : withOpacity(look.secondary, look.handleOpacity));
}

void CompactSlider::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void CompactSlider::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void CompactSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    update();
}

void CompactSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = false;
    update();
}

void CompactSlider::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // The larger axis counts, with the horizontal one negated. Small turns add up until they make
    // a notch of 120: two turns of 80 give one step and leave 40. Division truncates towards zero,
    // so backward turns keep a negative remainder in the same way.
    m_wheelAngle += std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : -delta.x();
    const int notches = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0)
        stepBy(notches);
    event->accept();
}

void CompactSlider::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        stepBy(1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        stepBy(-1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CompactSlider::stepBy(int steps)
{
    // Without a step, one notch or key press moves a twentieth of the range, 0.05 for 0 to 1.
    const float step = m_step > 0 ? m_step : (m_upper - m_lower) / 20;
    editValue(m_value + float(steps) * step);
}

void CompactSlider::changeEvent(QEvent *event)
{
    // A disabled widget gets no mouse release, so a drag in progress has to end here or it would
    // still be on after enabling.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        m_dragging = false;
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace MoreUI
