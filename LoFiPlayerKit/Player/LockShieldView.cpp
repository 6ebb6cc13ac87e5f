/*
 * Keeps a transparent child widget stretched over its parent and turns accepted mouse events into
 * a signal or a popup menu. The event filter follows the parent's resizes, and a press and its
 * release together decide a tap.
 */
#include "LoFiPlayerKit/Player/LockShieldView.h"

#include "MoreUI/Helpers/MenuPopup.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

namespace LoFiPlayerKit {

LockShieldView::LockShieldView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // `parent` must not be null, as its rectangle and event filter are used at once.
    setGeometry(parent->rect());
    parent->installEventFilter(this);
}

bool LockShieldView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void LockShieldView::mousePressEvent(QMouseEvent *event)
{
    m_leftPressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LockShieldView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The exchange clears the flag even when the release falls outside, so one press gives at most
    // one tap.
    if (event->button() != Qt::LeftButton || !std::exchange(m_leftPressed, false))
        return;
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}

void LockShieldView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (QMenu *menu = menuForClick())
        MoreUI::popupMenu(*menu, event->globalPos(), MoreUI::menuOpening(*event));
}

} // namespace LoFiPlayerKit
