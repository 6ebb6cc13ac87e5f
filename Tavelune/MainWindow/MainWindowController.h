#pragma once

#include <QString>

namespace Tavelune {

class AppDelegate;

// Shows, raises, brings to the current desktop and hides the main panel: the
// toggle shortcut, a click on the tray item, a reopen request, the alarm and
// every place that wants the panel out of the way. Made by the application
// delegate on first use. Main thread.
class MainWindowController
{
public:
    explicit MainWindowController(AppDelegate &appDelegate);
    virtual ~MainWindowController() = default;

    // True while the panel builder has the panel shown.
    bool appShown() const { return m_appShown; }
    void setAppShown(bool shown) { m_appShown = shown; }
    // Set when starting a countdown hid a shown panel; cleared by the next show.
    bool hiddenOnTimerStart() const { return m_hiddenOnTimerStart; }
    void setHiddenOnTimerStart(bool hidden) { m_hiddenOnTimerStart = hidden; }

    // Fetches the panel to the user, or with `toggle` hides it when the user can
    // already see it (key, or floating above everything unless `requireKey` is false).
    virtual void bringToActiveSpace(bool toggle, bool requireKey);
    // Turns the alarm mode on and shows the panel; `reason` only names the occasion in logs.
    virtual void surfaceForAlarm(const QString &reason);
    virtual void hideMainWindow();

protected:
    AppDelegate &appDelegate() { return m_appDelegate; }

private:
    void raise();

    AppDelegate &m_appDelegate;
    bool m_appShown = false;
    bool m_hiddenOnTimerStart = false;
};

} // namespace Tavelune
