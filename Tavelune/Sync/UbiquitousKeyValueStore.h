#pragma once

#include "Tavelune/Sync/CloudKeyValueStore.h"

#include <functional>
#include <memory>

namespace Platform {
class UbiquitousKeyValueStore;
}

namespace Tavelune {

// The settings sync's store over the sync folder: "<container>/settings",
// this machine's file named by its device id. Until a container is known it
// has no backing: reads are empty, writes do nothing and synchronize() is
// false. synchronize() looks for the container again first: while it is gone
// the call fails and the entries stay unsaved; a different folder is bound anew.
class UbiquitousKeyValueStore final : public CloudKeyValueStore
{
public:
    // The container folder now, or none.
    using ContainerLookup = std::function<std::optional<QString>()>;
    using DeviceId = std::function<QString()>;

    UbiquitousKeyValueStore(ContainerLookup container, DeviceId deviceId);
    ~UbiquitousKeyValueStore() override;

    std::optional<QVariantMap> dictionary(const QString &key) const override;
    void setDictionary(const std::optional<QVariantMap> &dictionary, const QString &key) override;
    qint64 longLong(const QString &key) const override;
    void setLongLong(qint64 value, const QString &key) override;
    QStringList allKeys() const override;
    bool synchronize() override;

    bool hasBacking() const { return m_store != nullptr; }
    // Binds the backing again, for a new device id.
    void rebind();

private:
    Platform::UbiquitousKeyValueStore *backing() const;

    ContainerLookup m_container;
    DeviceId m_deviceId;
    mutable std::unique_ptr<Platform::UbiquitousKeyValueStore> m_store;
    mutable QString m_boundFolder;
};

} // namespace Tavelune
