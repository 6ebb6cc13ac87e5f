/*
 * Passes reads and writes through backing(), which makes the platform store at first need and then
 * keeps it. Once bound, the container is looked up again in synchronize() alone, so between two
 * such calls the store goes on taking entries even if the folder has gone. Callers need no check
 * of their own: a missing backing turns into an empty result or a skipped write.
 */
#include "Tavelune/Sync/UbiquitousKeyValueStore.h"

#include "Tavelune/Stats/StatsLog.h"

#include "Platform/UbiquitousKeyValueStore.h"

namespace Tavelune {

UbiquitousKeyValueStore::UbiquitousKeyValueStore(ContainerLookup container, DeviceId deviceId)
    : m_container(std::move(container))
    , m_deviceId(std::move(deviceId))
{ }

// Defined here, where the platform store is a complete type, as unique_ptr needs to delete it.
UbiquitousKeyValueStore::~UbiquitousKeyValueStore() = default;

Platform::UbiquitousKeyValueStore *UbiquitousKeyValueStore::backing() const
{
    if (m_store)
        return m_store.get();
    const std::optional<QString> container = m_container();
    if (!container)
        return nullptr;
    // Kept for synchronize(), which compares it with the folder of the container it finds.
    m_boundFolder = *container + QStringLiteral("/settings");
    m_store = std::make_unique<Platform::UbiquitousKeyValueStore>(
        m_boundFolder, m_deviceId(), [](const QString &line) { qCInfo(lcSync).noquote() << line; });
    return m_store.get();
}

void UbiquitousKeyValueStore::rebind()
{
    // The next access builds the store again and asks m_deviceId anew.
    m_store.reset();
}

std::optional<QVariantMap> UbiquitousKeyValueStore::dictionary(const QString &key) const
{
    auto *store = backing();
    return store ? store->dictionary(key) : std::nullopt;
}

void UbiquitousKeyValueStore::setDictionary(const std::optional<QVariantMap> &dictionary, const QString &key)
{
    auto *store = backing();
    if (!store)
        return;
    if (dictionary)
        store->setValue(key, *dictionary);
    else
        store->remove(key);
}

qint64 UbiquitousKeyValueStore::longLong(const QString &key) const
{
    auto *store = backing();
    return store ? store->longLong(key) : 0;
}

void UbiquitousKeyValueStore::setLongLong(qint64 value, const QString &key)
{
    if (auto *store = backing())
        store->setValue(key, value);
}

QStringList UbiquitousKeyValueStore::allKeys() const
{
    auto *store = backing();
    return store ? store->allKeys() : QStringList();
}

bool UbiquitousKeyValueStore::synchronize()
{
    const std::optional<QString> container = m_container();
    if (!container)
        return false; // entries stay unsaved until the folder is back
    if (m_store && *container + QStringLiteral("/settings") != m_boundFolder)
        m_store.reset();
    auto *store = backing();
    return store && store->synchronize();
}

} // namespace Tavelune
