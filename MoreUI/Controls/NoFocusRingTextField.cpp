/*
 * Strips a line edit of its frame, focus ring and background, and turns Return and focus changes
 * into signals.
 */
#include "MoreUI/Controls/NoFocusRingTextField.h"

#include <QKeyEvent>

namespace MoreUI {

NoFocusRingTextField::NoFocusRingTextField(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

void NoFocusRingTextField::keyPressEvent(QKeyEvent *event)
{
    // Covers the main key and the keypad's; skipping the base class keeps returnPressed from being
    // emitted.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit submitted();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NoFocusRingTextField::focusInEvent(QFocusEvent *event)
{
    // The base class goes first, so listeners run after its own focus handling.
    QLineEdit::focusInEvent(event);
    emit focusChanged(true);
}

void NoFocusRingTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focusChanged(false);
}

} // namespace MoreUI
