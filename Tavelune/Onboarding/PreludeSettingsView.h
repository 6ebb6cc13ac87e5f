#pragma once

#include "Tavelune/Onboarding/PreludeScreenChrome.h"

#include <memory>
#include <vector>

class QAbstractButton;

namespace Tavelune {

class GlobalShortcuts;
class ShortcutRecorder;

// The second onboarding page: launch at login, the countdown in the tray,
// the global show/hide shortcut and usage analytics, in one card. The tray
// countdown and analytics switches store the settings at once, the recorder
// stores the shortcut at once; launch at login is only an intent that the
// flow applies when it finishes. Showing the page marks the analytics
// disclosure as seen.
class PreludeSettingsView final : public PreludeScreenChrome
{
    Q_OBJECT
public:
    PreludeSettingsView(bool launchAtLoginIntent, GlobalShortcuts &shortcuts, QWidget *parent = nullptr);

    // The user-defaults key that tells the analytics notice has been on screen.
    static QString disclosureSeenKey() { return QStringLiteral("analytics.disclosureCardSeen"); }

    QAbstractButton &loginSwitch() const { return *m_login; }
    QAbstractButton &menubarSwitch() const { return *m_menubar; }
    QAbstractButton &analyticsSwitch() const { return *m_analytics; }
    ShortcutRecorder &recorder() const { return *m_recorder; }

Q_SIGNALS:
    void launchAtLoginIntentChanged(bool on);
    // The recorder started or stopped recording.
    void hotkeyEditingChanged(bool editing);

private:
    QAbstractButton *m_login;
    QAbstractButton *m_menubar;
    QAbstractButton *m_analytics;
    ShortcutRecorder *m_recorder;
    std::vector<std::shared_ptr<void>> m_subscriptions;
};

} // namespace Tavelune
