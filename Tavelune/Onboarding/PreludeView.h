#pragma once

#include "Platform/LaunchAtLogin.h"

#include "MoreUI/Helpers/AccessibleAnnouncer.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QPointer>
#include <QWidget>

namespace Tavelune {

class CardChrome;
class GlobalShortcuts;
class PreludeActionRow;

// The first-run onboarding: the welcome page and the settings page in a card,
// the bar with the back button, the primary button and the page dots, and the
// finish that stores what was chosen. A page change pushes the new page in
// from the side it lies on. The card's close control finishes too; Escape
// only goes back.
class PreludeView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int pageCount = 2;
    static constexpr QSize cardSize { 880, 544 };
    // How long after a page change its title is announced.
    static constexpr int pageAnnouncementDelayMs = 450;

    PreludeView(int initialPage, Platform::LaunchAtLogin loginItem, GlobalShortcuts &shortcuts,
        QWidget *parent = nullptr, const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());
    ~PreludeView() override;

    int pageIndex() const { return m_pageIndex; }
    bool goingForward() const { return m_goingForward; }
    bool launchAtLoginIntent() const { return m_launchAtLoginIntent; }
    bool hotkeyEditing() const { return m_hotkeyEditing; }
    QWidget *page() const { return m_page; }
    PreludeActionRow &actionRow() const { return *m_actionRow; }
    CardChrome &chrome() const { return *m_chrome; }
    const MoreUI::AccessibleAnnouncer &announcer() const { return m_announcer; }

    // Shows page 1 for any positive index, else page 0; the current page does nothing.
    void goTo(int page);
    void goBack();
    // Applies launch at login when chosen, clears the first run, reports the
    // completion and the analytics choice, then says finished().
    void finish();

Q_SIGNALS:
    // The flow is over: the opener closes the card and shows the main panel.
    void finished(bool wasFirstRun);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override; // the card's window is used by keys

private:
    void showPage();
    void placePages();
    void setHotkeyEditing(bool editing);

    Platform::LaunchAtLogin m_loginItem;
    GlobalShortcuts &m_shortcuts;
    int m_pageIndex;
    bool m_goingForward = true;
    bool m_launchAtLoginIntent = false;
    bool m_hotkeyEditing = false;
    QWidget *m_pageArea;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_leaving;
    MoreUI::AnimatedValue m_push; // 0 while a new page starts its push, 1 once it is in place
    MoreUI::AccessibleAnnouncer m_announcer; // says the new page's title
    PreludeActionRow *m_actionRow;
    CardChrome *m_chrome;
};

} // namespace Tavelune
