#pragma once

#include "Vodoziriru/Flow/Queue.h"

#include <QString>

namespace Vodoziriru {

// The name of a shared serial queue (user-initiated), made once per name for
// the whole process.
struct DispatchQueueID
{
    QString id;

    Flow::QueuePtr queue() const;
    bool operator==(const DispatchQueueID &) const = default;
};

} // namespace Vodoziriru
