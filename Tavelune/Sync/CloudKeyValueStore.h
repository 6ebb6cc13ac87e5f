#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace Tavelune {

// The key-value store the settings sync keeps its fields in. Used from one
// thread, the one that runs the sync.
class CloudKeyValueStore
{
public:
    virtual ~CloudKeyValueStore() = default;

    virtual std::optional<QVariantMap> dictionary(const QString &key) const = 0;
    // None removes the key.
    virtual void setDictionary(const std::optional<QVariantMap> &dictionary, const QString &key) = 0;
    // 0 when the key holds no integer.
    virtual qint64 longLong(const QString &key) const = 0;
    virtual void setLongLong(qint64 value, const QString &key) = 0;
    virtual QStringList allKeys() const = 0;
    virtual bool synchronize() = 0;
};

// A store in memory, for running the sync without a sync folder.
class MemoryKeyValueStore final : public CloudKeyValueStore
{
public:
    std::optional<QVariantMap> dictionary(const QString &key) const override;
    void setDictionary(const std::optional<QVariantMap> &dictionary, const QString &key) override;
    qint64 longLong(const QString &key) const override;
    void setLongLong(qint64 value, const QString &key) override;
    QStringList allKeys() const override { return values.keys(); }
    bool synchronize() override;

    QVariantMap values;
    qint64 synchronizeCount = 0;
};

} // namespace Tavelune
