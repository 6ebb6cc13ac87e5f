/*
 * Uses ownership of a session bus name as the lock for a single running copy. The copy whose claim
 * succeeds answers Activate by emitting activationRequested; one whose claim fails can reach it
 * through activateRunningInstance.
 */
#include "Tavelune/Shell/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace Tavelune {

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{ }

SingleInstance::~SingleInstance()
{
    if (m_owned) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(QString::fromLatin1(objectPath));
        bus.unregisterService(QString::fromLatin1(serviceName));
    }
}

bool SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // m_owned stays false here although the result is true, so the destructor releases nothing.
    if (!bus.isConnected())
        return true;
    // Exported before the name is taken: a later copy that finds the name owned also finds the
    // object to call.
    bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
    m_owned = bus.registerService(QString::fromLatin1(serviceName));
    if (!m_owned)
        bus.unregisterObject(QString::fromLatin1(objectPath));
    return m_owned;
}

bool SingleInstance::activateRunningInstance()
{
    const QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(serviceName),
        QString::fromLatin1(objectPath), QString::fromLatin1(serviceName), QStringLiteral("Activate"));
    // Blocks for at most five seconds. An error or a timeout comes back as another message type
    // and gives false.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Activate()
{
    Q_EMIT activationRequested();
}

} // namespace Tavelune
