/*
 * Binds named actions to system-wide key chords and keeps the chords in the user defaults. For a
 * name without an action, setShortcut() just stores the chord; onKeyDown() later makes the hot key
 * and grabs what is stored. From then on setShortcut() tries the grab first and stores afterwards,
 * so a chord refused as taken does not replace the stored one. A press goes from the hot key
 * through m_entries to the action set last.
 */
#include "Tavelune/Shell/GlobalShortcuts.h"

#include "Platform/PortalGlobalShortcuts.h"
#include "Platform/UserDefaults.h"
#include "Platform/X11GlobalHotKey.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <utility>

namespace Tavelune {

namespace {

Q_LOGGING_CATEGORY(lcShortcuts, "tavelune.shortcuts")

// X11 where the program runs on an X server, else the desktop portal where it offers hot keys.
std::unique_ptr<Platform::GlobalHotKey> systemHotKey(const QString &name)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        // Without a connection the portal below is still tried.
        if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            return std::make_unique<Platform::X11GlobalHotKey>(connection, root);
        }
    }
    if (Platform::PortalGlobalShortcuts::isAvailable(QDBusConnection::sessionBus())) {
        return std::make_unique<Platform::PortalGlobalShortcuts>(
            QDBusConnection::sessionBus(), QStringLiteral("toggle-main-window"), name);
    }
    return nullptr;
}

} // namespace

GlobalShortcuts::GlobalShortcuts(Registrar registrar, Platform::UserDefaults *defaults)
    : m_registrar(registrar ? std::move(registrar) : Registrar(&systemHotKey))
    , m_defaults(defaults ? *defaults : Platform::UserDefaults::standard())
{ }

GlobalShortcuts::~GlobalShortcuts() = default;

QString GlobalShortcuts::defaultsKey(const QString &name)
{
    return QStringLiteral("KeyboardShortcuts_") + name;
}

bool GlobalShortcuts::hasEntry(const QString &name) const
{
    return m_defaults.contains(defaultsKey(name));
}

QKeySequence GlobalShortcuts::shortcut(const QString &name) const
{
    return QKeySequence::fromString(m_defaults.string(defaultsKey(name)).value_or(QString()), QKeySequence::PortableText);
}

QString GlobalShortcuts::displayText(const QKeySequence &keys)
{
    QString text = keys.toString(QKeySequence::PortableText);
    // PortableText spells the logo key Meta. The stored text keeps that spelling, since shortcut()
    // reads it back as PortableText.
    text.replace(QLatin1String("Meta"), QLatin1String("Super"));
    return text;
}

GlobalShortcuts::Status GlobalShortcuts::grab(Entry &entry, const QKeySequence &keys)
{
    if (!entry.hotKey)
        return keys.isEmpty() ? Status::none : Status::unsupported;
    // A hot key takes a single combination, so of a sequence with several the first is grabbed,
    // though setShortcut() stores the whole sequence.
    return entry.hotKey->grab(keys.isEmpty() ? QKeyCombination() : keys[0]);
}

GlobalShortcuts::Status GlobalShortcuts::setShortcut(const QString &name, const QKeySequence &keys)
{
    const auto found = m_entries.find(name);
    if (found != m_entries.end()) {
        // Grabbed before anything is stored: the defaults still hold the former chord, which
        // shortcut(name) reads back below if this one is taken.
        const Status status = grab(found->second, keys);
        if (status == Status::taken) {
            // The chord stays the other program's; the stored one goes on working.
            grab(found->second, shortcut(name));
            return Status::taken;
        }
        // Reached with `unsupported` too, so the user's choice is kept even where no hot key can
        // be made.
        m_defaults.setString(defaultsKey(name), keys.toString(QKeySequence::PortableText));
        return status;
    }
    m_defaults.setString(defaultsKey(name), keys.toString(QKeySequence::PortableText));
    return Status::none;
}

void GlobalShortcuts::onKeyDown(const QString &name, std::function<void()> action)
{
    Entry &entry = m_entries[name];
    entry.action = std::move(action);
    // A name keeps the hot key it once got, so a second call swaps the action without connecting
    // the signals twice. Where the registrar gave none, it is asked again on the next call.
    if (!entry.hotKey) {
        entry.hotKey = m_registrar(name);
        if (entry.hotKey) {
            connect(entry.hotKey.get(), &Platform::GlobalHotKey::pressed, this, [this, name] {
                const auto found = m_entries.find(name);
                if (found != m_entries.end() && found->second.action)
                    found->second.action();
            });
            connect(entry.hotKey.get(), &Platform::GlobalHotKey::statusChanged, this,
                [this, name](Status status) { Q_EMIT statusChanged(name, status); });
        }
    }
    const QKeySequence stored = shortcut(name);
    // The exchange runs just when the grab is refused: the first time it gives false and the
    // warning is logged, after that true, which mutes it.
    if (grab(entry, stored) == Status::taken && !std::exchange(entry.saidTaken, true))
        qCWarning(lcShortcuts).noquote() << "another program holds" << displayText(stored) << "for" << name;
}

GlobalShortcuts::Status GlobalShortcuts::status(const QString &name) const
{
    const auto found = m_entries.find(name);
    if (found == m_entries.end())
        return Status::none;
    if (!found->second.hotKey)
        return shortcut(name).isEmpty() ? Status::none : Status::unsupported;
    return found->second.hotKey->status();
}

} // namespace Tavelune
