/*
 * Draws a symbol button from five animated values and the endless turn of a spinner. Clicks,
 * presses and hovering set flags and animation targets; each step of a value asks for a repaint,
 * and paintEvent() combines the values of that moment. The symbol's name decides both the
 * accessible name and the press effect, so changing the symbol refreshes both. The spinner's turn
 * is started by the setters but stopped by painting, once the spinner has faded out.
 */
#include "LoFiPlayerKit/Page/ControlButton.h"

#include "MoreUI/Helpers/AccessibleValueText.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>
#include <numbers>

namespace LoFiPlayerKit {

namespace {

// White at 6 percent: 0.06 * 255 is 15.3, which rounds to an alpha of 15.
const QColor &plateFill()
{
    static const QColor color(255, 255, 255, qRound(0.06 * 255));
    return color;
}

const QColor &plateOutline()
{
    static const QColor color(255, 255, 255, qRound(0.18 * 255));
    return color;
}

// A spring given as mass, stiffness and damping, in the response and damping
// fraction the animations take.
MoreUI::Animation interpolatingSpring(double mass, double stiffness, double damping)
{
    // Mass and stiffness must be above zero, as both end up in a divisor. Mass 1, stiffness 280
    // and damping 16 give an omega of about 16.7, so a response of about 0.38 seconds and a
    // damping fraction of about 0.48.
    const double omega = std::sqrt(stiffness / mass);
    return MoreUI::Animation::spring(
        2 * std::numbers::pi / omega, damping / (2 * std::sqrt(stiffness * mass)));
}

} // namespace

ControlButton::ControlButton(QString systemName, std::function<void()> action, qreal hitWidth,
    qreal hitHeight, qreal corner, qreal visualSize, bool dimmed, bool spinOnTap, bool showsSpinner,
    QWidget *parent)
    : QAbstractButton(parent)
    , m_systemName(std::move(systemName))
    , m_action(std::move(action))
    , m_hitWidth(hitWidth)
    , m_hitHeight(hitHeight)
    , m_corner(corner)
    , m_visualSize(visualSize)
    , m_dimmed(dimmed)
    , m_spinOnTap(spinOnTap)
    , m_showsSpinner(showsSpinner)
    , m_effect(effectFor(m_systemName))
    , m_spin(0, this)
    , m_scale(1, this)
    , m_nudge(0, this)
    , m_spinnerShown(showsSpinner ? 1 : 0, this)
    , m_replace(1, this)
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(accessibleNameFor(m_systemName));
    for (MoreUI::AnimatedValue *value : { &m_spin, &m_scale, &m_nudge, &m_spinnerShown, &m_replace })
        connect(value, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    // One turn takes 900 ms and repeats without end until stop() is called.
    m_turn.setStartValue(0.0);
    m_turn.setEndValue(360.0);
    m_turn.setDuration(900);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // A spinner wanted from the start has to be set turning here, because setShowsSpinner(true)
    // returns early when the flag is already set.
    if (m_showsSpinner)
        m_turn.start();
    connect(this, &QAbstractButton::clicked, this, &ControlButton::tapped);
    connect(this, &QAbstractButton::pressed, this, [this] { pressChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { pressChanged(false); });
}

QString ControlButton::accessibleNameFor(const QString &systemName)
{
    // Each key written out, so the string-table check sees every one.
    if (systemName == u"list.bullet")
        return MoreUI::localized(QStringLiteral("lofi_a11y_playlist"));
    if (systemName == u"music.note.list")
        return MoreUI::localized(QStringLiteral("lofi_a11y_playlist"));
    if (systemName == u"backward.fill")
        return MoreUI::localized(QStringLiteral("menu_audio_prev_track"));
    if (systemName == u"forward.fill")
        return MoreUI::localized(QStringLiteral("menu_audio_next_track"));
    if (systemName == u"play.fill")
        return MoreUI::localized(QStringLiteral("menu_audio_lofi_play"));
    if (systemName == u"pause.fill")
        return MoreUI::localized(QStringLiteral("menu_audio_lofi_pause"));
    if (systemName == u"dice")
        return MoreUI::localized(QStringLiteral("lofi_a11y_random"));
    if (systemName == u"speaker")
        return MoreUI::localized(QStringLiteral("menu_audio_mute"));
    if (systemName == u"speaker.slash.fill")
        return MoreUI::localized(QStringLiteral("menu_audio_unmute"));
    if (systemName == u"lock.fill")
        return MoreUI::localized(QStringLiteral("lofi_menu_unlock_ui"));
    if (systemName == u"lock.open.fill")
        return MoreUI::localized(QStringLiteral("lofi_a11y_lock_ui"));
    if (systemName == u"slider.horizontal.3")
        return MoreUI::localized(QStringLiteral("Edit"));
    if (systemName == u"checkmark")
        return MoreUI::localized(QStringLiteral("Done"));
    if (systemName == u"plus")
        return MoreUI::localized(QStringLiteral("lofi_a11y_add_stream"));
    if (systemName == u"xmark")
        return MoreUI::localized(QStringLiteral("lofi_a11y_close_add"));
    // A symbol missing from the table gets an empty name; setNaming() can supply one.
    return QString();
}

void ControlButton::setNaming(Naming naming)
{
    // An empty function brings back the names of the built-in table.
    m_naming = std::move(naming);
    MoreUI::setAccessibleNameIfNew(
        *this, m_naming ? m_naming(m_systemName) : accessibleNameFor(m_systemName));
}

ControlPressEffect ControlButton::effectFor(const QString &systemName)
{
    if (systemName == u"backward.fill")
        return ControlPressEffect::wiggleLeft;
    if (systemName == u"forward.fill")
        return ControlPressEffect::wiggleRight;
    return ControlPressEffect::bounce;
}

void ControlButton::setClocks(std::shared_ptr<LoFiClock> clock, const MoreUI::AnimationClock &animations)
{
    m_clock = std::move(clock);
    // Only the address is kept, so the animation clock must outlive its use here. The spinner's
    // turn is a Qt animation and keeps Qt's own timing.
    m_animations = &animations;
    for (MoreUI::AnimatedValue *value : { &m_spin, &m_scale, &m_nudge, &m_spinnerShown, &m_replace })
        value->setClock(animations);
}

void ControlButton::setSystemName(const QString &name, bool animated)
{
    if (name == m_systemName)
        return;
    // Just one old symbol is remembered. If B is replaced by C while A is still fading out, A
    // disappears and B starts its fade from full opacity.
    m_previousName = std::exchange(m_systemName, name);
    m_effect = effectFor(m_systemName);
    setAccessibleName(m_naming ? m_naming(m_systemName) : accessibleNameFor(m_systemName));
    // At 1 the old symbol is not drawn at all, which makes the unanimated change immediate.
    m_replace.setValue(animated ? 0 : 1);
    if (animated)
        m_replace.animateTo(1, MoreUI::Animation::spring(0.32, 0.72));
    update();
}

void ControlButton::setShowsSpinner(bool shows)
{
    if (shows == m_showsSpinner)
        return;
    m_showsSpinner = shows;
    // Hiding does not stop the turn here, or the spinner would freeze while it fades. If it is
    // shown again during the fade, start() does nothing on a running animation and the arc goes on
    // without a jump.
    if (shows)
        m_turn.start();
    m_spinnerShown.animateTo(shows ? 1 : 0, MoreUI::Animation::easeInOut(spinnerSwitchSeconds));
    update();
}

void ControlButton::setDimmed(bool dimmed)
{
    if (std::exchange(m_dimmed, dimmed) != dimmed)
        update();
}

void ControlButton::setForeground(const QColor &color)
{
    if (std::exchange(m_foreground, color) != color)
        update();
}

QColor ControlButton::foreground() const
{
    // Looked up at each call, so a button without its own colour follows a change of the palette.
    return m_foreground.isValid() ? m_foreground : palette().color(QPalette::WindowText);
}

qreal ControlButton::plateOutlineWidth() const
{
    if (!m_hovering && !m_pressed)
        return 0;
    return m_pressed ? 1.5 : 1.0;
}

void ControlButton::tapped()
{
    if (m_spinOnTap) {
        // Counted from the last target and not from the angle on screen, so quick taps add up: two
        // taps end at 720 degrees, with the symbol upright again.
        m_spinAngle += 360;
        m_spin.animateTo(m_spinAngle, MoreUI::Animation::easeInOut(spinSeconds));
    }
    // Runs last, when the spin is already under way; no member is touched after it.
    if (m_action)
        m_action();
}

void ControlButton::enterEvent(QEnterEvent *)
{
    m_hovering = true;
    // During a press the scale belongs to pressChanged(), which picks the resting size from the
    // hover flag on release.
    if (!m_pressed)
        m_scale.animateTo(0.98, MoreUI::Animation::easeInOut(0.12));
    update();
}

void ControlButton::leaveEvent(QEvent *)
{
    m_hovering = false;
    if (!m_pressed)
        m_scale.animateTo(1.0, MoreUI::Animation::easeInOut(0.12));
    update();
}

void ControlButton::pressChanged(bool pressed)
{
    m_pressed = pressed;
    update();
    if (m_effect == ControlPressEffect::bounce) {
        // A release under the pointer settles at the hover size of 0.98, elsewhere at full size.
        m_scale.animateTo(
            pressed ? 0.94 : (m_hovering ? 0.98 : 1.0), MoreUI::Animation::spring(0.25, 0.55, 0.15));
        return;
    }
    const double direction = m_effect == ControlPressEffect::wiggleLeft ? -1 : 1;
    if (pressed) {
        m_nudge.animateTo(direction * nudgeAmplitude, interpolatingSpring(1, 280, 16));
        return;
    }
    // The release swings to the opposite side before the centre: "backward.fill" goes to -0.7
    // while held, to 0.7 on release, and back to 0 after 60 ms.
    m_nudge.animateTo(-direction * nudgeAmplitude, interpolatingSpring(1, 240, 16));
    // Finished returns are removed here, at the next release, and not from inside their own
    // callback; the pending ones keep their tickets.
    std::erase_if(m_nudgeReturns, [](const NudgeReturn &r) { return *r.done; });
    // Shared by the list entry and the callback, so it can be set even when the button is already
    // gone.
    auto done = std::make_shared<bool>(false);
    QPointer<ControlButton> self(this);
    m_nudgeReturns.push_back({ done, m_clock->after(nudgeReturnDelay, [self, done] {
                                  *done = true;
                                  if (self)
                                      self->m_nudge.animateTo(0, interpolatingSpring(1, 260, 18));
                              }) });
}

void ControlButton::paintSymbol(QPainter &p, const QRectF &box, const QString &name, qreal opacity)
{
    if (opacity <= 0)
        return;
    p.save();
    // Multiplied into the painter's opacity, so an outer fade is kept.
    p.setOpacity(p.opacity() * opacity);
    const QPointF centre = box.center();
    p.translate(centre);
    p.rotate(m_spin.value());
    p.translate(-centre);
    QColor color = foreground();
    // Dimming halves the alpha the colour already has: 0.8 becomes 0.4.
    color.setAlphaF(color.alphaF() * (m_dimmed ? 0.5 : 1.0));
    MoreUI::SymbolIcons::paint(p, box, name, color);
    p.restore();
}

void ControlButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF hit(0, 0, m_hitWidth, m_hitHeight);
    if (const qreal outline = plateOutlineWidth(); outline > 0) {
        // The pen straddles the path, so the plate is inset by half the outline (0.75 for 1.5) to
        // keep the stroke inside the hit area.
        const QRectF plate = hit.adjusted(outline / 2, outline / 2, -outline / 2, -outline / 2);
        p.setPen(QPen(plateOutline(), outline, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(plateFill());
        p.drawRoundedRect(plate, m_corner, m_corner);
    }
    QRectF box(0, 0, m_visualSize, m_visualSize);
    box.moveCenter(hit.center() + QPointF(m_nudge.value(), 0));
    // Hovering animates the scale of the wiggling arrows too, but they are drawn without it.
    const double scale = m_effect == ControlPressEffect::bounce ? m_scale.value() : 1.0;
    // Moving the origin to the centre and back makes the box shrink around its middle; the spinner
    // is drawn under the same scale.
    p.translate(box.center());
    p.scale(scale, scale);
    p.translate(-box.center());

    // Symbol and spinner trade places with a fade and a scale from 0.8.
    const double spinner = std::clamp(m_spinnerShown.value(), 0.0, 1.0);
    if (spinner < 1) {
        p.save();
        const double s = 0.8 + 0.2 * (1 - spinner);
        p.translate(box.center());
        p.scale(s, s);
        p.translate(-box.center());
        // A spring may overshoot 1, and the clamp keeps both opacities within range. At 0.25, with
        // no spinner, the old symbol has opacity 0.75 and the new one 0.25.
        const double replace = std::clamp(m_replace.value(), 0.0, 1.0);
        if (!m_previousName.isEmpty() && replace < 1)
            paintSymbol(p, box, m_previousName, (1 - spinner) * (1 - replace));
        paintSymbol(p, box, m_systemName, (1 - spinner) * (m_previousName.isEmpty() ? 1.0 : replace));
        p.restore();
    }
    if (spinner > 0) {
        const double s = 0.8 + 0.2 * spinner;
        // The ring is at most 16 wide. For a symbol size of 20 and a spinner half shown, the scale
        // is 0.9, the diameter 14.4 and the pen 1.8.
        const qreal diameter = std::min<qreal>(16, m_visualSize) * s;
        QRectF ring(0, 0, diameter, diameter);
        ring.moveCenter(box.center());
        const qreal pen = std::max(1.5, diameter / 8.0);
        ring.adjust(pen / 2, pen / 2, -pen / 2, -pen / 2);
        QColor base = foreground();
        p.setOpacity(spinner);
        // Sets the alpha outright, so dimming and the foreground's own alpha do not affect the
        // spinner: a faint full ring, then a stronger arc over it.
        base.setAlphaF(0.2);
        p.setPen(QPen(base, pen));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(ring);
        base.setAlphaF(0.85);
        p.setPen(QPen(base, pen, Qt::SolidLine, Qt::RoundCap));
        // QPainter counts angles in sixteenths of a degree, counterclockwise, so the minus sign
        // makes the 100 degree arc run clockwise.
        p.drawArc(ring, int(-m_turn.currentValue().toDouble() * 16), 100 * 16);
    } else if (!m_showsSpinner && m_turn.state() == QAbstractAnimation::Running) {
        // The flag has to be tested as well: just after setShowsSpinner(true) the shown value is
        // still 0, and a repaint then would stop the turn that has just begun.
        m_turn.stop();
    }
}

} // namespace LoFiPlayerKit
