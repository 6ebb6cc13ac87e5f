#include "MoreUI/Helpers/DragWndView.h"

#include "MoreUI/Helpers/HexColor.h"
#include "MoreUI/Helpers/ParentSizedLayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace MoreUI {

DragWndView::DragWndView(bool test, QWidget *parent)
    : QWidget(parent)
    , m_test(test)
{
    // Pointer moves after a press handed to the window manager tell whether it took the drag.
    setMouseTracking(true);
}

void DragWndView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_test ? QColor(Qt::green) : clickableAlpha());
}

void DragWndView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    QWidget *frame = window();
    m_grab = event->globalPosition() - QPointF(frame->frameGeometry().topLeft());
    QWindow *handle = frame->windowHandle();
    m_systemMove = handle && handle->startSystemMove();
    m_manualMove = !m_systemMove;
    if (m_systemMove)
        handle->installEventFilter(this);
}

void DragWndView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (m_systemMove) {
        // While the window manager moves the window it holds the pointer, so
        // a move seen here means it let go (no button) or never took it up
        // (button held): then the drag goes on by hand.
        m_systemMove = false;
        m_manualMove = event->buttons() & Qt::LeftButton;
        if (QWindow *handle = window()->windowHandle())
            handle->removeEventFilter(this);
    }
    if (!m_manualMove)
        return;
    QWidget *frame = window();
    QPoint topLeft = (event->globalPosition() - m_grab).toPoint();
    if (const QScreen *screen = frame->screen()) {
        const QRect available = screen->availableGeometry();
        topLeft.setY(std::clamp(topLeft.y(), available.top(), available.bottom()));
    }
    if (topLeft == frame->frameGeometry().topLeft())
        return;
    frame->move(topLeft);
    emit movedByUser();
}

void DragWndView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    m_manualMove = false;
}

bool DragWndView::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Move && m_systemMove)
        emit movedByUser();
    return false;
}

DragWndView *dragWndWithClick(QWidget *view)
{
    auto *handle = new DragWndView(false, view);
    followParentRect(handle, true);
    return handle;
}

} // namespace MoreUI
