#include "Tavelune/Shell/MenubarIconController.h"

#include "Tavelune/MainWindow/MainMenuActions.h"
#include "Tavelune/MainWindow/TimerIconCache.h"
#include "Tavelune/Shell/AppCommands.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/TrayHostWatcher.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/TimerControlAction.h"

#include "MoreUI/Localization/Localized.h"

#include <QCoreApplication>
#include <QFile>
#include <QMenu>

namespace Tavelune {

MenubarIconController::MenubarIconController(AppDelegate &appDelegate)
    : m_appDelegate(appDelegate)
{ }

MenubarIconController::~MenubarIconController()
{
    delete m_menuBarIcon.data();
    delete m_menu.data();
}

QIcon MenubarIconController::staticImage()
{
    const QString path = QStringLiteral(":/assets/menubarTime.svg");
    if (!QFile::exists(path))
        return {};
    // Drawn at the countdown image's size, so that the tray scales both to its slot alike.
    const int side = TimerIconCache::menubarSide;
    return QIcon(QIcon(path).pixmap(side, side));
}

void MenubarIconController::install(std::function<bool()> hostRunning)
{
    disconnect(std::exchange(m_hostWait, {}));
    delete m_menuBarIcon.data();
    if (hostRunning && !hostRunning()) {
        // Qt settles at the item's making whether the D-Bus tray exists: make it once a host runs.
        m_hostRunning = std::move(hostRunning);
        m_hostWait = connect(&TrayHostWatcher::shared(), &TrayHostWatcher::runningChanged, this, [this] {
            if (m_hostRunning && m_hostRunning())
                install();
        });
        return;
    }
    m_hostRunning = nullptr;
    auto *item = new QSystemTrayIcon(this);
    item->setToolTip(QStringLiteral("Tavelune"));
    connect(item, &QSystemTrayIcon::activated, this, &MenubarIconController::menuBarIconClicksAction);
    if (!m_menu) {
        m_menu = new QMenu;
        connect(m_menu, &QMenu::aboutToShow, this, &MenubarIconController::rebuildMenu);
    }
    rebuildMenu();
    item->setContextMenu(m_menu);
    item->setIcon(staticImage());
    m_menuBarIcon = item;
    item->show();
}

void MenubarIconController::drop()
{
    disconnect(std::exchange(m_hostWait, {}));
    m_hostRunning = nullptr;
    delete m_menuBarIcon.data();
}

void MenubarIconController::menuBarIconClicksAction(QSystemTrayIcon::ActivationReason reason)
{
    // The menu opens by itself on a right click.
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
        m_appDelegate.mainWindowController().bringToActiveSpace(true, true);
}

void MenubarIconController::rebuildMenu()
{
    QMenu &menu = *m_menu;
    // The command submenus of the last opening go with their entries.
    qDeleteAll(menu.findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    menu.clear();
    const AppState state = MainViewModel::shared().appState();
    const char *first = "menu_timer_start";
    if (state == AppState::going)
        first = "menu_timer_pause";
    else if (state == AppState::timeExpired)
        first = "menu_timer_stop";
    menu.addAction(MoreUI::localized(QString::fromLatin1(first)), this, [] { MainViewModel::shared().startPause(); });
    QAction *stop = menu.addAction(
        MoreUI::localized(QStringLiteral("menu_timer_stop")), this, [] { perform(TimerControlAction::stop); });
    stop->setEnabled(state == AppState::paused || state == AppState::timeExpired);
    menu.addSeparator();
    // The item's own Settings and About below stand for the application menu.
    AppCommands &commands = AppCommands::shared();
    commands.addMenusTo(menu);
    commands.help().addTo(menu);
    menu.addSeparator();
    // Settings and Quit are the application menu's own items, whose keys act in the panel.
    commands.application().refresh();
    menu.addAction(&commands.application().settings());
    menu.addAction(MoreUI::localized(QStringLiteral("menubar_menu_about")), this,
        [this] { MainMenuActions::shared().showAbout(m_appDelegate.mainWnd()); });
    menu.addSeparator();
    menu.addAction(&commands.application().quit());
}

} // namespace Tavelune
