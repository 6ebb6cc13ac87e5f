/*
 * Keeps this machine's device id in user defaults, and replaces it when a stored hash of the
 * machine id no longer matches, as after the defaults were copied to another host.
 */
#include "Tavelune/Sync/SyncDeviceId.h"

#include "Tavelune/Stats/StatsLog.h"

#include "Platform/UbiquitousKeyValueStore.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUuid>

namespace Tavelune {

namespace {

const QString deviceIdKey = QStringLiteral("sync.deviceId");
const QString hostMarkerKey = QStringLiteral("sync.hostMarker");

QString makeDeviceId(Platform::UserDefaults &defaults)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    defaults.setString(deviceIdKey, id);
    qCInfo(lcSync).noquote() << QStringLiteral("device id created → ") + id;
    return id;
}

} // namespace

QString syncDeviceId(Platform::UserDefaults &defaults)
{
    const std::optional<QString> stored = defaults.string(deviceIdKey);
    // A stored id of the wrong form is replaced like a missing one.
    if (stored && Platform::UbiquitousKeyValueStore::isDeviceId(*stored))
        return *stored;
    return makeDeviceId(defaults);
}

bool renewDeviceIdOnNewHost(Platform::UserDefaults &defaults, const QString &machineIdPath)
{
    QFile file(machineIdPath);
    // An unreadable or empty machine id proves nothing, so the device id stays.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray machineId = file.read(4096).trimmed();
    if (machineId.isEmpty())
        return false;
    const QString marker
        = QString::fromLatin1(QCryptographicHash::hash(machineId, QCryptographicHash::Sha256).toHex());
    if (defaults.string(hostMarkerKey) == marker)
        return false;
    // The id is renewed before the marker is stored: if the process stops in between, the next run
    // renews again instead of keeping the copied id.
    makeDeviceId(defaults);
    defaults.setString(hostMarkerKey, marker);
    return true;
}

} // namespace Tavelune
