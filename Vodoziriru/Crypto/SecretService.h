#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QMap>
#include <QString>

#include <memory>

namespace Vodoziriru {

// A client session with the desktop's secret store (the Secret Service over
// D-Bus). Secrets cross the bus only encrypted: the session negotiates an
// AES-128 key by Diffie-Hellman (dh-ietf1024-sha256-aes128-cbc-pkcs7) and never
// falls back to the plain transfer. Items live in the default collection.
// Unlocking that needs the user to answer a prompt is not attempted: such an
// operation fails. Calls block until the service answers; one session belongs
// to one thread.
class SecretService
{
public:
    using Attributes = QMap<QString, QString>;

    static Result<std::unique_ptr<SecretService>> open(
        const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~SecretService();
    SecretService(const SecretService &) = delete;
    SecretService &operator=(const SecretService &) = delete;

    // The unlocked items whose attributes include all of these.
    Result<QList<QDBusObjectPath>> searchItems(const Attributes &attributes) const;
    Result<QByteArray> secret(const QDBusObjectPath &item) const;
    // Stores an item in the default collection, replacing in one step an item
    // with the same attributes, so a failure leaves the old one as it was.
    Result<QDBusObjectPath> createItem(
        const QString &label, const Attributes &attributes, const QByteArray &secret) const;
    Result<void> deleteItem(const QDBusObjectPath &item) const;

private:
    SecretService(QDBusConnection bus, QDBusObjectPath session, QByteArray key);
    Result<QDBusObjectPath> defaultCollection() const;

    QDBusConnection m_bus;
    QDBusObjectPath m_session;
    QByteArray m_key;
};

} // namespace Vodoziriru
