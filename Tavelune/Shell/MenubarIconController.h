#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>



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
    void install();
    // Takes the item off the tray.
    void drop();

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
};

} // namespace Tavelune
