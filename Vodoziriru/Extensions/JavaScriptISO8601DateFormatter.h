#pragma once

#include "Vodoziriru/Extensions/ISO8601DateFormatter.h"

#include <QJsonValue>

namespace Vodoziriru {

// The date form of JavaScript's Date.toISOString(), "2024-05-01T12:30:05.123Z",
// used for JSON meant for web peers.
struct JavaScriptISO8601DateFormatter
{
    // The one shared formatter (milliseconds, UTC), made on first use.
    static const ISO8601DateFormatter &formatter();
    // The date as one JSON string value.
    static QJsonValue encode(const QDateTime &date);
};

} // namespace Vodoziriru
