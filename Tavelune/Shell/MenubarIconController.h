#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>

namespace Tavelune {

class AppDelegate;

// The tray item: a click shows or hides the main panel, its menu starts or
// pauses and stops the timer, holds the Timer, Audio and View menus, and opens
// the settings and the About window or quits. The icon presenter decides
// whether the item exists and which image it shows. Main thread.
class MenubarIconController final : public QObject
{
    Q_OBJECT
public:
    explicit MenubarIconController(AppDelegate &appDelegate);
    ~MenubarIconController() override;

    AppDelegate &appDelegate() const { return m_appDelegate; }
    // The item while it exists.
    QSystemTrayIcon *menuBarIcon() const { return m_menuBarIcon; }
    // Makes the item (replacing an earlier one) with the static image and shows it.
    // With `hostRunning`, only once it says a tray host runs: asked now and then
    // each time the tray host watcher sees a host come or go, so a host that
    // comes up later gets the item.
    void install(std::function<bool()> hostRunning = {});
    // Takes the item off the tray, and stops waiting for a host.
    void drop();
    bool isWaitingForHost() const { return bool(m_hostWait); }

    // The item's static image: the resource "menubarTime" at 15 by 15.
    static QIcon staticImage();

    void menuBarIconClicksAction(QSystemTrayIcon::ActivationReason reason);
    // Builds the menu again from the timer's state; run each time it opens.
    void rebuildMenu();
    QMenu *menu() const { return m_menu; }

private:
    AppDelegate &m_appDelegate;
    QPointer<QSystemTrayIcon> m_menuBarIcon;
    QPointer<QMenu> m_menu;
    QMetaObject::Connection m_hostWait;
    std::function<bool()> m_hostRunning;
};

} // namespace Tavelune
