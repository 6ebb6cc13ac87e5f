#pragma once

#include "Platform/GlobalHotKey.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <functional>

namespace Platform {

// A hot key through the desktop portal's global shortcuts, where the desktop
// (a Wayland one, say) offers them: the program names the shortcut and the
// chord it would like, and the desktop decides and asks the user. Answers
// come later, so grab() reports pending and statusChanged() the outcome.
// Presses are taken only from the portal itself and for this session.
class PortalGlobalShortcuts final : public GlobalHotKey
{
    Q_OBJECT
public:
    PortalGlobalShortcuts(QDBusConnection bus, QString shortcutId, QString description, QObject *parent = nullptr);
    ~PortalGlobalShortcuts() override;

    // Whether the session bus has a portal that offers global shortcuts.
    static bool isAvailable(QDBusConnection bus);
    // The chord as the portal writes a trigger: "SUPER+SHIFT+t".
    static QString trigger(QKeyCombination chord);

    Status grab(QKeyCombination chord) override;
    void release() override;

private Q_SLOTS:
    void requestAnswered(uint response, const QVariantMap &results);
    void activated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong timestamp,
        const QVariantMap &options);

private:
    // Calls `method` with `arguments` and the options holding a fresh request token;
    // the answer goes to `then`.
    void request(const QString &method, QVariantList arguments, std::function<void(const QVariantMap &)> then);
    void bind();

    QDBusConnection m_bus;
    QString m_shortcutId;
    QString m_description;
    QString m_session;
    QString m_requestPath;
    QKeyCombination m_chord;
    std::function<void(const QVariantMap &)> m_then;
    int m_tokens = 0;
};

} // namespace Platform
