#pragma once

#include <QString>

namespace Tavelune {

// The main panel's controller as the timer sees it: whether the panel is on
// screen, whether starting a countdown hid it, and the hide and alarm requests.
class MainWindowController
{
public:
    virtual ~MainWindowController() = default;

    bool appShown() const { return m_appShown; }
    void setAppShown(bool shown) { m_appShown = shown; }
    bool hiddenOnTimerStart() const { return m_hiddenOnTimerStart; }
    void setHiddenOnTimerStart(bool hidden) { m_hiddenOnTimerStart = hidden; }

    virtual void hideMainWindow() { }
    // Brings the panel forward in alarm mode; `reason` only names the occasion in logs.
    virtual void surfaceForAlarm(const QString &reason) { Q_UNUSED(reason) }

private:
    bool m_appShown = false;
    bool m_hiddenOnTimerStart = false;
};

} // namespace Tavelune
