#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

#include "Platform/GlobalHotKey.h"

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace Platform {
class UserDefaults;
}

namespace Tavelune {

// The program's named global shortcuts: the chord the user chose for each
// name, kept in the user defaults, and the action a press of it runs,
// wherever the keyboard is. A chord that another program holds is reported
// and not stored, so the one stored is the one that works; a stored chord
// another program took since is logged once. Main thread.
class GlobalShortcuts : public QObject
{
    Q_OBJECT
public:
    // The shortcut that shows and hides the main panel.
    static constexpr auto toggleMainWindow = "Show/Hide Tavelune";

    using Status = Platform::GlobalHotKey::Status;
    // Makes the hot key of one name; none where the desktop offers none.
    using Registrar = std::function<std::unique_ptr<Platform::GlobalHotKey>(const QString &name)>;

    explicit GlobalShortcuts(Registrar registrar = {}, Platform::UserDefaults *defaults = nullptr);
    ~GlobalShortcuts() override;

    static GlobalShortcuts &shared() { return SharedPort<GlobalShortcuts>::get(); }
    static void setShared(std::shared_ptr<GlobalShortcuts> shortcuts)
    {
        SharedPort<GlobalShortcuts>::set(std::move(shortcuts));
    }

    // Whether an entry is stored for the name, whatever it holds (also a cleared one).
    virtual bool hasEntry(const QString &name) const;
    // The stored chord; empty when there is none or it was cleared.
    QKeySequence shortcut(const QString &name) const;
    // Stores `keys` (empty clears) and, once the name has an action, makes it the hot key.
    virtual Status setShortcut(const QString &name, const QKeySequence &keys);
    // Runs `action` on every press of the name's chord, from now on.
    virtual void onKeyDown(const QString &name, std::function<void()> action);
    // How the name's hot key stands: none before it has an action.
    Status status(const QString &name) const;

    // The chord as the user reads it, with Super for the logo key: "Super+Shift+T".
    static QString displayText(const QKeySequence &keys);
    static QString defaultsKey(const QString &name);

Q_SIGNALS:
    void statusChanged(const QString &name, Platform::GlobalHotKey::Status status);

private:
    struct Entry
    {
        std::unique_ptr<Platform::GlobalHotKey> hotKey;
        std::function<void()> action;
        bool saidTaken = false; // logged that another program holds the stored chord
    };

    Platform::GlobalHotKey::Status grab(Entry &entry, const QKeySequence &keys);

    Registrar m_registrar;
    Platform::UserDefaults &m_defaults;
    std::map<QString, Entry> m_entries;
};

} // namespace Tavelune
