#include "Tavelune/Stats/StatsJson.h"

#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

namespace Tavelune {

using Vodoziriru::KeyedDecoder;
using Vodoziriru::KeyedEncoder;
using Vodoziriru::Result;

namespace {

// Runs the field reads in order and stops at the first failure.
template <class... Steps>
Result<void> all(Steps &&...steps)
{
    Result<void> r;
    ((r = steps()) && ...);
    return r;
}

} // namespace

QJsonValue toJson(const TimerSession &s)
{
    KeyedEncoder e;
    e.encode(u"activeDurationSec", s.activeDurationSec);
    e.encode(u"endedAt", s.endedAt);
    e.encode(u"id", s.id);
    e.encode(u"label", s.label);
    e.encode(u"lastSeenAt", s.lastSeenAt);
    e.encode(u"legacy", s.legacy);
    e.encode(u"localDateKey", s.localDateKey);
    e.encode(u"plannedDurationSec", s.plannedDurationSec);
    e.encode(u"projectId", s.projectId);
    e.encode(u"startedAt", s.startedAt);
    e.encode(u"status", s.status);
    e.encode(u"stopReason", s.stopReason);
    e.encode(u"timezone", s.timezone);
    e.encode(u"type", s.type);
    e.encode(u"updatedAt", s.updatedAt);
    return std::move(e).object();
}

Result<void> fromJson(const QJsonValue &json, TimerSession &s)
{
    auto d = Vodoziriru::keyedDecoder(json);
    if (!d)
        return std::unexpected(std::move(d.error()));
    return all([&] { return d->decode(u"id", s.id); }, [&] { return d->decode(u"type", s.type); },
               [&] { return d->decode(u"startedAt", s.startedAt); },
               [&] { return d->decodeIfPresent(u"endedAt", s.endedAt); },
               [&] { return d->decode(u"lastSeenAt", s.lastSeenAt); },
               [&] { return d->decode(u"updatedAt", s.updatedAt); },
               [&] { return d->decode(u"plannedDurationSec", s.plannedDurationSec); },
               [&] { return d->decodeIfPresent(u"activeDurationSec", s.activeDurationSec); },
               [&] { return d->decode(u"status", s.status); },
               [&] { return d->decodeIfPresent(u"stopReason", s.stopReason); },
               [&] { return d->decode(u"localDateKey", s.localDateKey); },
               [&] { return d->decode(u"timezone", s.timezone); },
               [&] { return d->decode(u"legacy", s.legacy); },
               [&] { return d->decodeIfPresent(u"projectId", s.projectId); },
               [&] { return d->decodeIfPresent(u"label", s.label); });
}

QJsonValue toJson(const StatsProject &p)
{
    KeyedEncoder e;
    e.encode(u"archivedAt", p.archivedAt);
    e.encode(u"colorHex", p.colorHex);
    e.encode(u"createdAt", p.createdAt);
    e.encode(u"id", p.id);
    e.encode(u"sortOrder", p.sortOrder);
    e.encode(u"title", p.title);
    e.encode(u"updatedAt", p.updatedAt);
    return std::move(e).object();
}

Result<void> fromJson(const QJsonValue &json, StatsProject &p)
{
    auto d = Vodoziriru::keyedDecoder(json);
    if (!d)
        return std::unexpected(std::move(d.error()));
    return all([&] { return d->decode(u"id", p.id); }, [&] { return d->decode(u"title", p.title); },
               [&] { return d->decodeIfPresent(u"colorHex", p.colorHex); },
               [&] { return d->decodeIfPresent(u"archivedAt", p.archivedAt); },
               [&] { return d->decode(u"createdAt", p.createdAt); },
               [&] { return d->decode(u"updatedAt", p.updatedAt); },
               [&] { return d->decodeIfPresent(u"sortOrder", p.sortOrder); });
}

QJsonValue toJson(const SessionTombstone &t)
{
    KeyedEncoder e;
    e.encode(u"deletedAt", t.deletedAt);
    e.encode(u"id", t.id);
    return std::move(e).object();
}

Result<void> fromJson(const QJsonValue &json, SessionTombstone &t)
{
    auto d = Vodoziriru::keyedDecoder(json);
    if (!d)
        return std::unexpected(std::move(d.error()));
    return all([&] { return d->decode(u"id", t.id); }, [&] { return d->decode(u"deletedAt", t.deletedAt); });
}

QJsonValue toJson(LegacySessionType type)
{
    return QJsonValue(int(type));
}

Result<void> fromJson(const QJsonValue &json, LegacySessionType &out)
{
    int raw = 0;
    using Vodoziriru::fromJson;
    if (auto r = fromJson(json, raw); !r)
        return r;
    if (raw != 0 && raw != 1)
        return std::unexpected(Vodoziriru::dataCorruptedError(
            QStringLiteral("Cannot initialize LegacySessionType from invalid Int value %1").arg(raw)));
    out = LegacySessionType(raw);
    return {};
}

QJsonValue toJson(const LegacySession &l)
{
    KeyedEncoder e;
    e.encode(u"date", l.date);
    e.encode(u"duration", l.duration);
    e.encode(u"type", l.type);
    return std::move(e).object();
}

Result<void> fromJson(const QJsonValue &json, LegacySession &l)
{
    auto d = Vodoziriru::keyedDecoder(json);
    if (!d)
        return std::unexpected(std::move(d.error()));
    return all([&] { return d->decode(u"date", l.date); }, [&] { return d->decode(u"duration", l.duration); },
               [&] { return d->decode(u"type", l.type); });
}

} // namespace Tavelune
