#include "Tavelune/MainWindow/Ports/HeaderDragArea.h"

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
    m_pressed = false;
    m_systemMove = false;
}

} // namespace Tavelune
