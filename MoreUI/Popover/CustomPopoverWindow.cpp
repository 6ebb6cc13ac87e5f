/*
 * Fills a frameless window with its content, asks for activation whenever it is shown, and on
 * losing it decides by where the activation went.
 */
#include "MoreUI/Popover/CustomPopoverWindow.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>

namespace MoreUI {

CustomPopoverWindow::CustomPopoverWindow(QWidget *content, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void CustomPopoverWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    activateWindow();
}

void CustomPopoverWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible())
        return;
    // Null when no window of this program is active, which leads to the signal instead of closing.
    QWidget *now = QApplication::activeWindow();
    if (now && now != this)
        close();
    else
        emit resignedActive();
}

} // namespace MoreUI
