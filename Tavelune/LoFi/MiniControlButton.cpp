/*
 * Draws a symbol button whose look is pushed in by its owner and whose motion comes from three
 * animated values: press scale, hover fade and spinner fade. Setters and events only store state,
 * start animations and ask for an update; paintEvent() puts it all together. Colours are kept as
 * functions and called at each paint, so a theme change needs no more than a repaint. makeToggle()
 * adds the on/off state for screen readers.
 */
#include "Tavelune/LoFi/MiniControlButton.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/ClickingButtonAccessible.h"
#include "MoreUI/Helpers/PlainAccessibleDrop.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QPainter>

#include <cmath>

namespace Tavelune {

namespace {

QColor primaryText()
{
    return ThemeManager::shared().palette().textPrimary;
}

QColor primaryTextAt(qreal opacity)
{
    QColor color = primaryText();
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// A toggle reads as a button pressed while it is on ("On" or "Off" its
// value). Qt 6.4's bridge has no toggle-button role to give: it passes on the
// pressed state, and the checked state, whose change it tells.
class ToggleAccessible final : public MoreUI::ClickingButtonAccessible
{
public:
    explicit ToggleAccessible(MiniControlButton *button)
        : ClickingButtonAccessible(button, QAccessible::Button)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State s = ClickingButtonAccessible::state();
        s.checkable = true;
        s.checked = toggle()->isActive();
        s.pressed = toggle()->isActive();
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return MoreUI::localized(
                toggle()->isActive() ? QStringLiteral("a11y_on") : QStringLiteral("a11y_off"));
        return ClickingButtonAccessible::text(t);
    }

private:
    // The cast holds because toggleFactory() makes this object for a MiniControlButton only.
    MiniControlButton *toggle() const { return static_cast<MiniControlButton *>(widget()); }
};

// Null leaves the object to Qt's other accessibility factories, as for a button that is not a
// toggle.
QAccessibleInterface *toggleFactory(const QString &, QObject *object)
{
    // A button being destroyed is a plain widget by now.
    auto *button = qobject_cast<MiniControlButton *>(object);
    return button && button->isToggle() ? new ToggleAccessible(button) : nullptr;
}

} // namespace

MiniControlButton::MiniControlButton(
    QString symbol, qreal symbolSize, QSize frame, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent)
    , m_symbol(std::move(symbol))
    , m_symbolSize(symbolSize)
    , m_frame(frame)
    , m_activeColor(primaryText)
    , m_idleColor([] { return primaryTextAt(0.85); })
    , m_scale(1, this)
    , m_hover(0, this)
    , m_spinnerShown(0, this)
{
    setFixedSize(frame);
    // Tab reaches the button, but a click does not take the focus from where it was.
    setFocusPolicy(Qt::TabFocus);
    for (MoreUI::AnimatedValue *value : { &m_scale, &m_hover, &m_spinnerShown })
        connect(value, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::pressed, this,
        [this] { m_scale.animateTo(0.85, MoreUI::Animation::easeOut(0.1)); });
    connect(this, &QAbstractButton::released, this,
        [this] { m_scale.animateTo(1, MoreUI::Animation::easeOut(0.1)); });
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
    // Twelve degrees every 30 ms make a full turn in 30 steps, about 0.9 seconds; at 348 the next
    // step wraps to 0.
    m_turnTimer.setInterval(30);
    connect(&m_turnTimer, &QTimer::timeout, this, [this] {
        m_turn = std::fmod(m_turn + 12, 360);
        update();
    });
}

// Sets the active flag without telling accessibility; a toggle's changes belong in setActive().
void MiniControlButton::setLook(bool isActive, Color activeColor, Color idleColor)
{
    m_isActive = isActive;
    m_activeColor = std::move(activeColor);
    m_idleColor = std::move(idleColor);
    update();
}

void MiniControlButton::makeToggle()
{
    // The static runs its initializer once, so the factory is installed a single time however many
    // buttons become toggles.
    static const bool installed = [] {
        QAccessible::installFactory(toggleFactory);
        return true;
    }();
    Q_UNUSED(installed)
    m_toggle = true;
    MoreUI::dropPlainAccessible<ToggleAccessible>(*this);
}

void MiniControlButton::setActive(bool isActive)
{
    // exchange() stores the new value and returns the old one, so a repeated call ends here
    // without a repaint or a notice.
    if (std::exchange(m_isActive, isActive) == isActive)
        return;
    update();
    if (m_toggle) {
        // The flags name which states changed, not their new values; those are read from
        // ToggleAccessible::state().
        QAccessible::State changed;
        changed.checked = true;
        changed.pressed = true;
        QAccessibleStateChangeEvent event(this, changed);
        MoreUI::tellAccessibility(event);
    }
}

void MiniControlButton::setSymbol(const QString &symbol)
{
    if (std::exchange(m_symbol, symbol) != symbol)
        update();
}

void MiniControlButton::setSpinner(bool spinner)
{
    if (std::exchange(m_spinner, spinner) == spinner)
        return;
    // The timer stops at once when the spinner goes off, so the arc fades out standing still. The
    // angle is kept, and the next spin goes on from it.
    m_spinnerShown.animateTo(spinner ? 1 : 0, MoreUI::Animation::easeInOut(0.2));
    if (spinner)
        m_turnTimer.start();
    else
        m_turnTimer.stop();
    update();
}

QColor MiniControlButton::currentColor() const
{
    if (m_isActive)
        return m_activeColor();
    return m_hovered ? primaryText() : m_idleColor();
}

void MiniControlButton::enterEvent(QEnterEvent *)
{
    // The flag flips at once while the fade is still running, so paintEvent() blends by m_hover
    // and not by this flag.
    m_hovered = true;
    m_hover.animateTo(1, MoreUI::Animation::easeOut(0.15));
}

void MiniControlButton::leaveEvent(QEvent *)
{
    m_hovered = false;
    m_hover.animateTo(0, MoreUI::Animation::easeOut(0.15));
}

void MiniControlButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    const double scale = m_scale.value();
    // Moving the origin to the centre and back makes the button shrink about its middle. In a 17
    // by 20 frame at 0.85, the left edge goes from 0 to 1.275 and the centre stays at 8.5.
    p.translate(area.center());
    p.scale(scale, scale);
    p.translate(-area.center());
    // Between idle and hovered the colour blends with the hover's fade.
    QColor color = currentColor();
    if (!m_isActive) {
        const QColor idle = m_idleColor();
        const QColor hover = primaryText();
        // Halfway through the fade an idle alpha of 0.85 and a hover alpha of 1 give 0.925. An
        // active button skips the blend and keeps its active colour under the pointer.
        const double t = std::clamp(m_hover.value(), 0.0, 1.0);
        color = QColor::fromRgbF(idle.redF() + (hover.redF() - idle.redF()) * t,
            idle.greenF() + (hover.greenF() - idle.greenF()) * t,
            idle.blueF() + (hover.blueF() - idle.blueF()) * t,
            idle.alphaF() + (hover.alphaF() - idle.alphaF()) * t);
    }
    // Symbol and arc cross-fade: at 0.3 the symbol is drawn at 70% and the arc at 30%, and at
    // either end only one of them is drawn.
    const double spinner = std::clamp(m_spinnerShown.value(), 0.0, 1.0);
    QRectF box(0, 0, m_symbolSize, m_symbolSize);
    box.moveCenter(area.center());
    if (spinner < 1) {
        p.save();
        p.setOpacity(1 - spinner);
        MoreUI::SymbolIcons::paint(p, box, m_symbol, color);
        p.restore();
    }
    if (spinner > 0) {
        // A mini spinner: a turning arc.
        QRectF ring(0, 0, 9, 9);
        ring.moveCenter(area.center());
        p.setOpacity(spinner);
        p.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap));
        // drawArc() counts in sixteenths of a degree and anticlockwise, so the minus sign turns
        // the arc clockwise: at 12 degrees it starts at -192 and spans 1600, which is 100 degrees.
        p.drawArc(ring, int(-m_turn * 16), 100 * 16);
    }
}

} // namespace Tavelune
