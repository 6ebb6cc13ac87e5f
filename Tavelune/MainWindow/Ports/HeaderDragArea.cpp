#include "Tavelune/MainWindow/Ports/HeaderDragArea.h"

#include "Tavelune/MainWindow/MainWindowPosition.h"
#include "Tavelune/MainWindow/X11Desktop.h"

#include <QMouseEvent>
#include <QWindow>

namespace Tavelune {

HeaderDragArea::HeaderDragArea(QString label, QWidget *parent)
    : QWidget(parent)
    , m_label(std::move(label))
{
    setObjectName(QStringLiteral("drag.") + m_label);
    setAttribute(Qt::WA_NoSystemBackground);
}

void HeaderDragArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_grab = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    m_pressedAt = topLeftNow();
    MainWindowPosition::beginUserMove();
    // The window manager moves the window where it can; without one the window follows the pointer.
    QWindow *handle = window()->windowHandle();
    m_systemMove = handle && handle->startSystemMove();
}

void HeaderDragArea::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || m_systemMove || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    window()->move(event->globalPosition().toPoint() - m_grab);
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
    m_pressed = false;
    m_systemMove = false;
}

QPoint HeaderDragArea::topLeftNow() const
{
    return X11Desktop::shared().topLeftOnServer(window()->windowHandle()).value_or(window()->frameGeometry().topLeft());
}

} // namespace Tavelune
