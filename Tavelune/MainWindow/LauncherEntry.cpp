/*
 * Packs a badge into one launcher-entry signal on the bus and remembers the last one sent.
 */
#include "Tavelune/MainWindow/LauncherEntry.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace Tavelune {

LauncherEntry::LauncherEntry(QDBusConnection connection)
    : m_connection(std::move(connection))
{ }

bool LauncherEntry::update(const Badge &badge)
{
    // Nothing is remembered at first, so even an empty badge goes out once.
    if (m_sent == badge || !m_connection.isConnected())
        return false;
    QVariantMap properties;
    // A hidden value still travels as zero; its visible flag, set to false, hides it.
    properties.insert(QStringLiteral("progress"), badge.progress.value_or(0.0));
    properties.insert(QStringLiteral("progress-visible"), badge.progress.has_value());
    properties.insert(QStringLiteral("count"), badge.count.value_or(0));
    properties.insert(QStringLiteral("count-visible"), badge.count.has_value());
    properties.insert(QStringLiteral("urgent"), badge.urgent);
    QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(path), QString::fromLatin1(interface), QStringLiteral("Update"));
    signal << QString::fromLatin1(appUri) << properties;
    if (!m_connection.send(signal))
        return false;
    // Remembered only after a successful send, so a failed badge is tried again.
    m_sent = badge;
    return true;
}

} // namespace Tavelune
