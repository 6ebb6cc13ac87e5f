/*
 * A frameless top-level widget that paints its own background and, when it is the delegate's main
 * panel, tells the main window controller and the mode controller that it has closed.
 */
#include "Tavelune/Shell/AppPanel.h"

#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/MainWindow/WindowKind.h"
#include "Tavelune/Shell/AppDelegate.h"

#include <QCloseEvent>
#include <QPainter>

namespace Tavelune {

AppPanel::AppPanel(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    resize(200, 200);
}

void AppPanel::closeEvent(QCloseEvent *event)
{
    AppDelegate *delegate = AppDelegate::shared();
    if (delegate && delegate->mainWnd() == this) {
        delegate->mainWindowController().setAppShown(false);
        MainWindowModeController &modes = MainWindowModeController::shared();
        // The flag is cleared before the mode is applied, so that applying it no longer finds an
        // alarm active.
        if (modes.isAlarmActive()) {
            modes.setIsAlarmActive(false);
            modes.applyToMainWindow();
        }
    }
    QWidget::closeEvent(event);
}

void AppPanel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(backgroundRole()));
}

} // namespace Tavelune
