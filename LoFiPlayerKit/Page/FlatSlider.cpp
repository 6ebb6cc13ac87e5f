/*
 * Shows a volume from 0 to 100 as a flat bar and lets the pointer, the keys and assistive
 * technologies change it. Input from the user goes through dragTo() or setByKeys(), which store
 * the value and then report it to the callback, while setValue() alone stores and repaints without
 * reporting. The end of a drag is reported at once and once more after commitDelay; a further drag
 * step lets go of the ticket for that repeat.
 */
#include "LoFiPlayerKit/Page/FlatSlider.h"

#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace LoFiPlayerKit {

namespace {

// What a screen reader gets of the bar: a slider of the volume, 0 to 100,
// that it may set as the keys do.
class FlatSliderAccessible final : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit FlatSliderAccessible(FlatSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return slider().value(); }
    // Goes through setByKeys() so that the value is clamped and the callback hears of it. A value
    // that is not a number converts to 0.
    void setCurrentValue(const QVariant &value) override { slider().setByKeys(value.toDouble()); }
    QVariant maximumValue() const override { return 100.0; }
    QVariant minimumValue() const override { return 0.0; }
    QVariant minimumStepSize() const override { return FlatSlider::keyStep; }

private:
    FlatSlider &slider() const { return *static_cast<FlatSlider *>(widget()); }
};

QAccessibleInterface *flatSliderAccessible(const QString &className, QObject *object)
{
    // Qt passes the class name with its namespace, so this text must change along with either
    // name. A null result leaves the object to other factories.
    if (className == QLatin1String("LoFiPlayerKit::FlatSlider") && object && object->isWidgetType())
        return new FlatSliderAccessible(static_cast<FlatSlider *>(object));
    return nullptr;
}

} // namespace

FlatSlider::FlatSlider(std::function<void(double)> onChange, QColor trackColor, QColor fillColor,
    std::shared_ptr<LoFiClock> clock, QWidget *parent)
    : QWidget(parent)
    , m_onChange(std::move(onChange))
    , m_track(trackColor)
    , m_fill(fillColor)
    , m_clock(std::move(clock))
{
    // The static makes the installation happen once, however many sliders are created.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(flatSliderAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled)
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(MoreUI::localized(QStringLiteral("prefs_sound_volume")));
}

namespace {

// The volume a key sets, if the key is one of the slider's.
std::optional<double> keyedVolume(const QKeyEvent &key, double value)
{
    // Combinations with these modifiers are left to others; Shift does not matter.
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        return std::max(0.0, value - FlatSlider::keyStep);
    case Qt::Key_Right:
    case Qt::Key_Up:
        return std::min(100.0, value + FlatSlider::keyStep);
    case Qt::Key_Home:
        return 0.0;
    case Qt::Key_End:
        return 100.0;
    default:
        return std::nullopt;
    }
}

} // namespace

bool FlatSlider::event(QEvent *event)
{
    // Taking the override keeps the arrows from the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && width() > 0
        && keyedVolume(static_cast<QKeyEvent &>(*event), m_value)) {
        // Once accepted, the key comes back as an ordinary press and reaches keyPressEvent(),
        // which applies the same keyedVolume() rule.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void FlatSlider::keyPressEvent(QKeyEvent *event)
{
    const std::optional<double> volume = width() > 0 ? keyedVolume(*event, m_value) : std::nullopt;
    if (!volume) {
        QWidget::keyPressEvent(event);
        return;
    }
    setByKeys(*volume);
}

void FlatSlider::setByKeys(double value)
{
    if (width() <= 0)
        return;
    const double volume = std::clamp(value, 0.0, 100.0);
    // Stored before the callback, which can thus read the new value back. The callback also runs
    // when nothing changed, as with the right arrow at 100.
    setValue(volume);
    if (m_onChange)
        m_onChange(volume);
}

void FlatSlider::setValue(double value)
{
    // An owner that answers the callback by setting the same value again ends here, without a
    // repaint or an accessibility event.
    if (std::exchange(m_value, value) == value)
        return;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, value);
        QAccessible::updateAccessibility(&changed);
    }
}

void FlatSlider::setColors(QColor trackColor, QColor fillColor)
{
    m_track = trackColor;
    m_fill = fillColor;
    update();
}

void FlatSlider::dragTo(qreal x)
{
    if (!m_draft)
        m_draft = m_value;
    const qreal w = width();
    // Positions outside the bar count as its ends: with a width of 200, x = 50 gives 25 and x =
    // -10 gives 0. Callers make sure the width is above zero, as it is the divisor.
    const double v = std::clamp(std::clamp(x, 0.0, w) / w * 100.0, 0.0, 100.0);
    m_draft = v;
    setValue(v);
    if (m_onChange)
        m_onChange(v);
    m_delayedCommit.reset();
}

void FlatSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || width() <= 0) {
        // Ignoring the press lets the parent widget have it.
        event->ignore();
        return;
    }
    m_dragging = true;
    dragTo(event->position().x());
}

void FlatSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || width() <= 0)
        return;
    dragTo(event->position().x());
}

void FlatSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    // The last dragged value wins over one set from outside since: after a drag to 40 and a
    // setValue(35), the release restores and reports 40. The release position itself is not read.
    const double last = m_draft.value_or(m_value);
    setValue(last);
    if (m_onChange)
        m_onChange(last);
    m_draft.reset();
    QPointer<FlatSlider> self(this);
    m_delayedCommit = m_clock->after(commitDelay, [self, last] {
        if (!self)
            return;
        // Written again over whatever the value has become during the delay.
        self->setValue(last);
        if (self->m_onChange)
            self->m_onChange(last);
    });
}

void FlatSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal w = width();
    const QRectF track(0, (height() - barHeight) / 2, w, barHeight);
    p.setBrush(m_track);
    p.drawRoundedRect(track, barHeight / 2, barHeight / 2);
    QRectF fill = track;
    // Never narrower than the bar is high, so the rounded ends keep their shape and a dot remains
    // at volume 0.
    fill.setWidth(std::max(w * shownValue() / 100.0, barHeight));
    p.setBrush(m_fill);
    p.drawRoundedRect(fill, barHeight / 2, barHeight / 2);
}

} // namespace LoFiPlayerKit
