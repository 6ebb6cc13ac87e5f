#include "Tavelune/LoFi/WindowDragBlocker.h"

#include <QMouseEvent>

namespace Tavelune {

WindowDragBlocker::WindowDragBlocker(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // It paints nothing: a repaint of the buttons over it passes over it.
    setUpdatesEnabled(false);
}

void WindowDragBlocker::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go on: the window's context menu still opens over the group.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void WindowDragBlocker::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

} // namespace Tavelune
