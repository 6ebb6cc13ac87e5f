/*
 * Draws a text button whose background fades in and out with the pointer. Enter and leave events
 * set a target for an animated value, each change of that value requests a repaint, and painting
 * turns it into the fill's opacity. A theme change repaints as well, since the colours are read at
 * paint time.
 */
#include "Tavelune/MainWindow/BtnInterface.h"

#include "Tavelune/MainWindow/PanelFonts.h"
#include "Tavelune/MainWindow/SmallControlLook.h"
#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Localization/Localized.h"

#include <QFontMetricsF>
#include <QPainter>

namespace Tavelune {

namespace {

constexpr double kPadX = 7;
constexpr double kPadY = 3;

QFont titleFont()
{
    return PanelFonts::text(13);
}

} // namespace

BtnInterface::BtnInterface(QString textKey, QWidget *parent)
    : QAbstractButton(parent)
    , m_textKey(std::move(textKey))
{
    // The button is reached with Tab, but a click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setText(MoreUI::localized(m_textKey));
    connect(&m_hover, &MoreUI::AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, qOverload<>(&QWidget::update));
}

QSize BtnInterface::sizeHint() const
{
    const QFontMetricsF metrics(titleFont());
    // toSize() rounds to the nearest pixel, so 50.4 would become 50 and cut the title; the added
    // pixel makes it 51.
    return QSizeF(metrics.horizontalAdvance(text()) + 2 * kPadX, metrics.height() + 2 * kPadY).toSize()
        + QSize(1, 0);
}

void BtnInterface::enterEvent(QEnterEvent *event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void BtnInterface::leaveEvent(QEvent *event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void BtnInterface::setHovering(bool hovering)
{
    // A repeated state must not start the animation again.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    m_hover.animateTo(hovering ? 1 : 0, SmallControlLook::stateAnimation());
}

void BtnInterface::paintEvent(QPaintEvent *)
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    QPainter painter(this);
    SmallControlLook::fill(painter, rect(), SmallControlLook::hoverOpacity * m_hover.value());
    painter.setFont(titleFont());
    painter.setPen(palette.textPrimary);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace Tavelune
