/*
 * Keeps the speaker, the slider and the lock in step with the page's volume and the overlay state.
 * Speaker clicks and slider reports update m_isMuted and m_lastNonZero and go out through the
 * volume callback, while setValue brings the page's volume in. The lock works through
 * OverlayState: toggleOverlay changes it, and its signals come back to update the lock or shake
 * it. The two animated values drive placeLock and refreshColors as they change. The overlay state
 * is held by reference and has to outlive the control.
 */
#include "LoFiPlayerKit/Page/VolumeControl.h"

#include "LoFiPlayerKit/OverlayState.h"
#include "LoFiPlayerKit/Page/ControlButton.h"
#include "LoFiPlayerKit/Page/FlatSlider.h"
#include "LoFiPlayerKit/Shake.h"
#include "MoreUI/Localization/Localized.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QShortcut>

namespace LoFiPlayerKit {

namespace {

const QColor &lockHighlightColor()
{
    static const QColor color = QColor::fromRgbF(1.0, 202 / 255.0, 128 / 255.0, 1.0);
    return color;
}

QColor volumeAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QColor volumeBlend(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

constexpr qreal shakeAmount = 1.6;
constexpr qreal shakesPerUnit = 2;
constexpr int kShakeRoom = 2;

} // namespace

// Members are built in the header's order: the slider takes m_clock and the lock takes
// m_lockHolder, so both have to be declared before their users.
VolumeControl::VolumeControl(double value, std::function<void(double)> onChange, OverlayState &overlayState,
    std::function<void(bool)> onToggleOverlay, std::shared_ptr<LoFiClock> clock, QWidget *parent)
    : QWidget(parent)
    , m_onChange(std::move(onChange))
    , m_overlay(overlayState)
    , m_onToggleOverlay(std::move(onToggleOverlay))
    , m_clock(std::move(clock))
    , m_speaker(new ControlButton(
          QStringLiteral("speaker"), [this] { toggleMute(); }, 22, 22, 4, 12))
    , m_slider(new FlatSlider([this](double v) { sliderReported(v); }, {}, {}, m_clock))
    , m_lockHolder(new QWidget)
    , m_lock(new ControlButton(
          QStringLiteral("lock.fill"), [this] { toggleOverlay(); }, 22, 22, 4, 12, false, false, false,
          m_lockHolder))
    , m_shake(0, this)
    , m_highlight(0, this)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 0, 4);
    row->setSpacing(4);
    m_slider->setFixedSize(128, 28);
    // Room for the shake at both sides, so the lock is never cut.
    m_lockHolder->setFixedSize(m_lock->width() + 2 * kShakeRoom, m_lock->height());
    row->addWidget(m_speaker, 0, Qt::AlignVCenter);
    row->addWidget(m_slider, 0, Qt::AlignVCenter);
    row->addWidget(m_lockHolder, 0, Qt::AlignVCenter);
    m_speaker->setParent(this);
    m_slider->setParent(this);
    m_lockHolder->setParent(this);

    // The lock's shortcut belongs to the window: a focused text field keeps its own Ctrl+U.
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), m_lock);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &VolumeControl::toggleOverlay);

    // The page's volume as first seen: a stored 0 shows the plain speaker.
    m_slider->setValue(value);
    // A stored 0 leaves m_lastNonZero at 50, so muting and unmuting from there brings up 50.
    if (value > 0)
        m_lastNonZero = value;
    m_value = value;

    connect(&m_overlay, &OverlayState::enabledChanged, this, &VolumeControl::refreshLock);
    connect(&m_overlay, &OverlayState::hintUnlockCountChanged, this, &VolumeControl::hintUnlock);
    connect(&m_shake, &MoreUI::AnimatedValue::changed, this, &VolumeControl::placeLock);
    connect(&m_highlight, &MoreUI::AnimatedValue::changed, this, &VolumeControl::refreshColors);
    placeLock();
    refreshLock();
    refreshColors();
}

VolumeControl::~VolumeControl() = default;

void VolumeControl::setAnimationClock(const MoreUI::AnimationClock &clock)
{
    m_shake.setClock(clock);
    m_highlight.setClock(clock);
}

double VolumeControl::localValue() const
{
    return m_slider->value();
}

// The exchange stands first in the test so that m_value is recorded during a drag too. Such a
// value does not reach the slider, and sending it again after the drag counts as no change. A 0
// from the page leaves m_lastNonZero alone, so an unmute still has a volume to restore.
void VolumeControl::setValue(double value)
{
    // Only a change of the page's volume counts, seen or not while dragging.
    if (std::exchange(m_value, value) == value || m_dragging)
        return;
    m_slider->setValue(value);
    if (!m_isMuted && value > 0)
        m_lastNonZero = value;
}

void VolumeControl::toggleMute()
{
    if (!m_isMuted) {
        m_isMuted = true;
        // Read before the slider goes to 0, or the volume to restore would be lost.
        if (localValue() > 0)
            m_lastNonZero = localValue();
        m_slider->setValue(0);
        m_speaker->setSystemName(QStringLiteral("speaker.slash.fill"));
        if (m_onChange)
            m_onChange(0);
        return;
    }
    m_isMuted = false;
    // A drag that ended at 0.6 is remembered as 0.6 and comes back as 1.
    const double restored = std::max(m_lastNonZero, 1.0);
    m_slider->setValue(restored);
    m_speaker->setSystemName(QStringLiteral("speaker"));
    if (m_onChange)
        m_onChange(restored);
}

void VolumeControl::sliderReported(double v)
{
    m_dragging = true;
    // If the callback runs after the control is gone, the guarded pointer is null and nothing is
    // touched.
    QPointer<VolumeControl> self(this);
    m_dragEndDebounce = m_clock->after(dragEndDelay, [self] {
        if (self)
            self->m_dragging = false;
    });
    // Up to 0.5 counts as muted and keeps the last audible volume: a report of 0.3 after one of 30
    // still goes out as 0.3, but a speaker click then restores 30.
    if (v <= 0.5) {
        m_isMuted = true;
    } else {
        m_isMuted = false;
        m_lastNonZero = v;
    }
    m_speaker->setSystemName(m_isMuted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker"));
    if (m_onChange)
        m_onChange(v);
}

void VolumeControl::toggleOverlay()
{
    m_overlay.setEnabled(!m_overlay.enabled());
    if (m_onToggleOverlay)
        m_onToggleOverlay(m_overlay.enabled());
}

void VolumeControl::hintUnlock()
{
    // Each hint aims one whole step further, so a second hint during the first still has a
    // distance to animate.
    m_shakePhase += 1;
    m_shake.animateTo(m_shakePhase, MoreUI::Animation::easeInOut(0.32));
    m_highlight.animateTo(1, MoreUI::Animation::easeOut(0.1));
    m_highlight.animateTo(0, MoreUI::Animation::easeInOut(1.0).delay(0.45));
}

void VolumeControl::refreshLock()
{
    const bool enabled = m_overlay.enabled();
    m_lock->setSystemName(enabled ? QStringLiteral("lock.open.fill") : QStringLiteral("lock.fill"));
    m_lock->setToolTip(MoreUI::localized(
        enabled ? QStringLiteral("YouTube UI: On (⌘U)") : QStringLiteral("YouTube UI: Off (⌘U)")));
}

void VolumeControl::refreshColors()
{
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor secondary = volumeAlpha(primary, 0.55);
    m_speaker->setForeground(secondary);
    // The clamp keeps the blend between its two colours should the animated value leave the range
    // 0 to 1.
    m_lock->setForeground(
        volumeBlend(secondary, lockHighlightColor(), std::clamp(m_highlight.value(), 0.0, 1.0)));
    m_slider->setColors(volumeAlpha(primary, 0.12), volumeAlpha(primary, 0.45));
}

void VolumeControl::placeLock()
{
    // Offsets of -1.6 and 1.6 round to -2 and 2 and put the lock at 0 and 4, just inside its
    // holder.
    m_lock->move(kShakeRoom + qRound(shakeOffset(shakeAmount, shakesPerUnit, m_shake.value())), 0);
}

void VolumeControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        refreshColors();
    QWidget::changeEvent(event);
}

} // namespace LoFiPlayerKit
