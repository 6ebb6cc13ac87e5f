#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>

namespace Vodoziriru::Flow {

class Pool;

// The name of a process-wide shared pool; pools made through it live for the
// rest of the process.
struct PoolID
{
    QString id;

    // The shared pool of this identifier, made on first use on the global
    // default queue.
    std::shared_ptr<Pool> pool() const;

    bool operator==(const PoolID &) const = default;
};

QJsonValue toJson(const PoolID &value);
Result<void> fromJson(const QJsonValue &json, PoolID &out);

} // namespace Vodoziriru::Flow

template <> struct std::hash<Vodoziriru::Flow::PoolID>
{
    size_t operator()(const Vodoziriru::Flow::PoolID &p) const noexcept { return qHash(p.id); }
};
