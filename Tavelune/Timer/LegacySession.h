#pragma once

#include "Tavelune/Timer/LegacySessionType.h"

#include <QDateTime>
#include <QJsonValue>

namespace Tavelune {

// One entry of the statistics list that older builds kept in the settings record;
// the statistics model moves such entries into its own file once.
struct LegacySession
{
    QDateTime date;
    double duration = 0;
    LegacySessionType type = LegacySessionType::work;

    bool operator==(const LegacySession &) const = default;
};

size_t qHash(const LegacySession &session, size_t seed = 0) noexcept;

QJsonValue toJson(const LegacySession &value);
Vodoziriru::Result<void> fromJson(const QJsonValue &json, LegacySession &out);

} // namespace Tavelune
