/*
 * Draws a button from its text alone, sized to that text and faded while pressed.
 */
#include "Tavelune/About/TextButton.h"

#include <QPainter>

namespace Tavelune {

TextButton::TextButton(const QString &text, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Tab can reach the button, but clicking it does not take the focus from elsewhere.
    setFocusPolicy(Qt::TabFocus);
}

QSize TextButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(text()) + 1, metrics.height() };
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(textOpacity());
    painter.setPen(QColor(0x0A, 0x84, 0xFF));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

} // namespace Tavelune
