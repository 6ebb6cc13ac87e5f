/*
 * Runs a button whose look is left to a replaceable style. Input, enabling and scheme changes all
 * lead to refreshState(), which compares a fresh snapshot with the stored one and tells the style
 * only about real differences. The style then moves animated values kept in the button by key,
 * each change of which schedules a repaint, and paintEvent() hands the style the current state.
 * Sizes take the reverse path: sizeHint() asks the style, which may call back labelSizeHint().
 */
#include "MoreUI/Painting/StyledButton.h"

#include <QEnterEvent>
#include <QPainter>

namespace MoreUI {

StyledButton::StyledButton(std::shared_ptr<ButtonStyle> style, QWidget *parent)
    : QAbstractButton(parent)
{
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::pressed, this, &StyledButton::refreshState);
    connect(this, &QAbstractButton::released, this, &StyledButton::refreshState);
    connect(this, &QAbstractButton::toggled, this, &StyledButton::refreshState);
    connect(
        &ColorSchemeMonitor::shared(), &ColorSchemeMonitor::schemeChanged, this, &StyledButton::refreshState);
    // Runs during construction, so attached() sees the button before the other constructor has set
    // its text.
    setButtonStyle(std::move(style));
}

StyledButton::StyledButton(const QString &text, std::shared_ptr<ButtonStyle> style, QWidget *parent)
    : StyledButton(std::move(style), parent)
{
    setText(text);
}

void StyledButton::setButtonStyle(std::shared_ptr<ButtonStyle> style)
{
    // The style must not be null: it is used at once here, and later without a check.
    m_style = std::move(style);
    // Stored without calling stateChanged(), so a new style starts from the present state instead
    // of animating towards it.
    m_state = ButtonState { m_hovered, isDown(), isEnabled(), isChecked(), colorScheme(this) };
    m_style->attached(*this, m_state);
    updateGeometry();
    update();
}

void StyledButton::setLabelPainter(LabelPainter painter, QSize naturalSize)
{
    m_labelPainter = std::move(painter);
    m_labelSize = naturalSize;
    updateGeometry();
    update();
}

void StyledButton::setLabelMargins(const QMargins &margins)
{
    m_labelMargins = margins;
    updateGeometry();
    update();
}

QSize StyledButton::labelSizeHint() const
{
    QSize content = m_labelSize;
    if (!m_labelPainter) {
        const QFontMetrics metrics(font());
        const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
        const QSize icon = this->icon().isNull() ? QSize() : iconSize();
        // The gap counts only between two parts: a 50 pixel text with a 16 pixel icon needs 70,
        // the icon alone 16.
        const int gap = textWidth > 0 && icon.isValid() ? 4 : 0;
        content = QSize(textWidth + gap + (icon.isValid() ? icon.width() : 0),
            std::max(text().isEmpty() ? 0 : metrics.height(), icon.isValid() ? icon.height() : 0));
    }
    return content.grownBy(m_labelMargins);
}

void StyledButton::paintLabel(QPainter &painter, const QRectF &rect) const
{
    const QRectF inner = rect.marginsRemoved(QMarginsF(m_labelMargins));
    // Saved and restored so that the pen, the font and whatever a label painter sets do not leak
    // into the style's later drawing.
    painter.save();
    if (m_labelPainter) {
        m_labelPainter(painter, inner);
        painter.restore();
        return;
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    QRectF textRect = inner;
    if (!icon().isNull()) {
        const QSize size = iconSize();
        const QRectF iconRect(
            inner.left(), inner.center().y() - size.height() / 2.0, size.width(), size.height());
        icon().paint(&painter, iconRect.toAlignedRect(), Qt::AlignCenter,
            isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // Starts the text 4 pixels after the icon, the same gap that labelSizeHint() reserves.
        textRect.setLeft(iconRect.right() + 4);
    }
    if (!text().isEmpty())
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
    painter.restore();
}

AnimatedValue &StyledButton::animated(const char *key, double initial)
{
    auto found = m_animated.find(QByteArray(key));
    if (found != m_animated.end())
        return *found->second;
    // `initial` matters only for the first request of a key; later calls return the existing value
    // as it stands.
    auto *value = new AnimatedValue(initial, this, *m_clock);
    connect(value, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    m_animated.emplace(QByteArray(key), value);
    return *value;
}

double StyledButton::animatedValue(const char *key, double fallback) const
{
    // Wraps the key without copying it, which is enough for a lookup. Unlike animated(), this
    // creates nothing for an unknown key, so painting can call it on a const button.
    const auto found = m_animated.find(QByteArray::fromRawData(key, qstrlen(key)));
    return found == m_animated.end() ? fallback : found->second->value();
}

void StyledButton::setStyleValue(const char *key, const QVariant &value)
{
    // Stores the value only; no repaint is scheduled here.
    m_styleValues[QByteArray(key)] = value;
}

QVariant StyledButton::styleValue(const char *key) const
{
    const auto found = m_styleValues.find(QByteArray::fromRawData(key, qstrlen(key)));
    return found == m_styleValues.end() ? QVariant() : found->second;
}

void StyledButton::setAnimationClock(const AnimationClock &clock)
{
    // Only the address is kept, so the clock must outlive its use by the button.
    m_clock = &clock;
    for (auto &[key, value] : m_animated)
        value->setClock(clock);
}

QSize StyledButton::sizeHint() const
{
    return m_style->sizeHint(*this);
}

void StyledButton::refreshState()
{
    const ButtonState current { m_hovered, isDown(), isEnabled(), isChecked(), colorScheme(this) };
    if (current == m_state)
        return;
    const ButtonState previous = m_state;
    // Updated before the style is told, so a nested refreshState() finds no difference and
    // returns.
    m_state = current;
    m_style->stateChanged(*this, previous, current);
    update();
}

void StyledButton::paintEvent(QPaintEvent *)
{
    // Catches a scheme forced by setColorScheme() on the button or an ancestor, which repaints but
    // sends no signal. The style thus hears of the change before it paints.
    refreshState();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_style->paint(painter, *this, m_state);
}

void StyledButton::enterEvent(QEnterEvent *event)
{
    // Set before refreshState(), which builds its snapshot from this flag.
    m_hovered = true;
    refreshState();
    QAbstractButton::enterEvent(event);
}

void StyledButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    refreshState();
    QAbstractButton::leaveEvent(event);
}

void StyledButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        refreshState();
    QAbstractButton::changeEvent(event);
}

} // namespace MoreUI
