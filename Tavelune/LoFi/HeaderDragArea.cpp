#include "Tavelune/LoFi/HeaderDragArea.h"

#include "Tavelune/MainWindow/MainWindowPosition.h"
#include "Tavelune/MainWindow/X11Desktop.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace Tavelune {

HeaderDragArea::HeaderDragArea(QString label, QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
{
    setObjectName(QStringLiteral("drag.") + m_label);
    setAttribute(Qt::WA_NoSystemBackground);
    // It paints nothing: a repaint of what lies below passes over it, as the
    // digits' once a second.
    setUpdatesEnabled(false);
}

void HeaderDragArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    QWidget *frame = window();
    m_grab = event->globalPosition() - QPointF(frame->frameGeometry().topLeft());
    m_pressedAt = topLeftNow();
    MainWindowPosition::beginUserMove();
    QWindow *handle = frame->windowHandle();
    m_systemMove = handle && handle->startSystemMove();
    m_manualMove = !m_systemMove;
    // While the window manager holds the pointer, no move reaches the
    // area; one that does means it never took the drag up.
    if (m_systemMove)
        setMouseTracking(true);
}

void HeaderDragArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_systemMove) {
        endSystemMove();
        m_manualMove = event->buttons() & Qt::LeftButton;
    }
    if (!m_manualMove || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    QWidget *frame = window();
    QPoint topLeft = (event->globalPosition() - m_grab).toPoint();
    if (const QScreen *screen = frame->screen()) {
        const QRect available = screen->availableGeometry();
        topLeft.setY(std::clamp(topLeft.y(), available.top(), available.bottom()));
    }
    if (topLeft != frame->frameGeometry().topLeft())
        frame->move(topLeft);
}

void HeaderDragArea::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The window manager's move ends with a release here; one that finds the
    // window unmoved may have come before the manager took the pointer, and
    // then its move would start with the button up and follow the pointer on.
    const QPoint topLeft = topLeftNow();
    if (m_systemMove && topLeft == m_pressedAt)
        X11Desktop::shared().cancelMove(window()->windowHandle());
    MainWindowPosition::endUserMove(*window(), topLeft);
    endSystemMove();
    m_manualMove = false;
}

// Qt's own idea of the position lags the server's at a release after the
// window manager's move.
QPoint HeaderDragArea::topLeftNow() const
{
    return X11Desktop::shared().topLeftOnServer(window()->windowHandle()).value_or(window()->frameGeometry().topLeft());
}

void HeaderDragArea::endSystemMove()
{
    m_systemMove = false;
    setMouseTracking(false);
}

} // namespace Tavelune
