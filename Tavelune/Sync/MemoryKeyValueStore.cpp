/*
 * Keeps values in memory and reads them by their stored type: a missing key or another type gives
 * nullopt or 0, without conversion.
 */
#include "Tavelune/Sync/CloudKeyValueStore.h"

namespace Tavelune {

std::optional<QVariantMap> MemoryKeyValueStore::dictionary(const QString &key) const
{
    const QVariant value = values.value(key);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

void MemoryKeyValueStore::setDictionary(const std::optional<QVariantMap> &dictionary, const QString &key)
{
    if (dictionary)
        values.insert(key, *dictionary);
    else
        values.remove(key);
}

qint64 MemoryKeyValueStore::longLong(const QString &key) const
{
    const QVariant value = values.value(key);
    switch (value.typeId()) {
    // An Int is accepted beside a LongLong, but the string "7" reads as 0.
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    default:
        return 0;
    }
}

void MemoryKeyValueStore::setLongLong(qint64 value, const QString &key)
{
    values.insert(key, value);
}

bool MemoryKeyValueStore::synchronize()
{
    // Nothing needs saving, so the call is only counted.
    ++synchronizeCount;
    return true;
}

} // namespace Tavelune
