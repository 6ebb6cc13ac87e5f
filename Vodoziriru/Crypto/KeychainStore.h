#pragma once

#include <QString>

#include <optional>

namespace Vodoziriru {

// Short texts kept in the desktop's secret store, one item per attribute name,
// every item under the service name bundleId. Failures show only as false or
// an absent value. Any thread may use a store.
struct KeychainStore
{
    QString bundleId;

    // Replaces the item in one step: when saving fails the old value stays.
    bool saveValue(const QString &attr, const QString &value) const;
    std::optional<QString> readValue(const QString &attr) const;
    // True when an item was there and is gone.
    bool deleteValue(const QString &attr) const;
};

} // namespace Vodoziriru
