/*
 * Brings the main panel to the user or hides it, working on the window the application delegate
 * hands out. A panel that is not up goes through showMainPanel(true) and is then made key. One the
 * user can already see is hidden by a toggle, and otherwise raise() fetches it to the current
 * desktop. The shown flag is set from outside through setAppShown(), and hiding does nothing while
 * it is false.
 */
#include "Tavelune/MainWindow/MainWindowController.h"

#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/MainWindow/WindowKind.h"
#include "Tavelune/MainWindow/WindowSpaces.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Timer/MainViewModel.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QWidget>

namespace Tavelune {

Q_LOGGING_CATEGORY(lcMainWindow, "tavelune.mainwindow")

MainWindowController::MainWindowController(AppDelegate &appDelegate)
    : m_appDelegate(appDelegate)
{ }

void MainWindowController::bringToActiveSpace(bool toggle, bool requireKey)
{
    QWidget *w = m_appDelegate.mainWnd();
    if (!w || !m_appShown || !w->isVisible()) {
        m_appDelegate.showMainPanel(true);
        if (QWidget *shown = m_appDelegate.mainWnd())
            WindowSpaces::makeKey(*shown);
        return;
    }
    if (WindowSpaces::isOnActiveSpace(*w) && WindowSpaces::isVisible(*w)) {
        const MainWindowMode mode = MainWindowModeController::shared().mode();
        const bool floating = mode != MainWindowMode::normal;
        // A visible panel without the keyboard is hidden here only while pinned or in alarm; in
        // normal mode the toggle falls through to raise(), so one press focuses the panel and the
        // next hides it.
        if (requireKey && !WindowSpaces::isKey(*w)) {
            if (toggle && floating) {
                hideMainWindow();
                return;
            }
        } else if (toggle) {
            hideMainWindow();
            return;
        }
    }
    raise();
}

void MainWindowController::raise()
{
    QWidget &w = *m_appDelegate.mainWnd();
    CountDownTimer &countdown = MainViewModel::shared().cdTimer();
    if (!countdown.publishesToViews()) {
        countdown.refresh();
        Q_EMIT countdown.objectWillChange();
    }
    const int joinCurrent = WindowSpaces::moveToActiveSpace | WindowSpaces::fullScreenAuxiliary;
    // The behaviour must change before the window is ordered front, so that a normal panel comes
    // to the current desktop.
    if (MainWindowModeController::shared().mode() == MainWindowMode::normal
        && WindowSpaces::collectionBehavior(w) != joinCurrent)
        WindowSpaces::setCollectionBehavior(w, joinCurrent);
    WindowSpaces::orderFrontRegardless(w);
    WindowSpaces::makeKey(w);
}

void MainWindowController::surfaceForAlarm(const QString &reason)
{
    qCDebug(lcMainWindow) << "surface for alarm:" << reason;
    MainWindowModeController &modes = MainWindowModeController::shared();
    // The mode is applied before the panel is shown; a further alarm while one is active only
    // shows it again.
    if (!modes.isAlarmActive()) {
        modes.setIsAlarmActive(true);
        modes.applyToMainWindow();
    }
    m_appDelegate.showMainPanel(true);
}

void MainWindowController::hideMainWindow()
{
    if (!m_appShown)
        return;
    bool found = false;
    for (QWidget *window : QApplication::topLevelWidgets())
        found = WindowKind::identifier(*window) == WindowKind::main || found;
    if (found)
        m_appDelegate.showMainPanel(false);
}

} // namespace Tavelune
