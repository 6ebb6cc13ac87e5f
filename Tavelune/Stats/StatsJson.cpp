/*
 * Converts sessions, projects and tombstones between structs and JSON in two ways. read() and
 * write() stream through JsonPullReader and JsonTextWriter; toJson() and fromJson() go through a
 * built QJsonValue. read() answers only whether the record decoded, so that a list can drop one
 * record and go on, while fromJson() returns the first error. In read() a table of keys gives each
 * field a number, readObject() matches keys to those numbers, and a readValue() overload decodes
 * the value; the tables, switches and required bits must change together.
 */
#include "Tavelune/Stats/StatsJson.h"

#include "Vodoziriru/Extensions/ISO8601DateFormatter.h"
#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"

#include <array>

namespace Tavelune {

using Vodoziriru::JsonPullReader;
using Vodoziriru::JsonTextWriter;
using Vodoziriru::KeyedDecoder;
using Vodoziriru::KeyedEncoder;
using Vodoziriru::Result;

namespace {

// Runs the field reads in order and stops at the first failure.
template <class... Steps> Result<void> all(Steps &&...steps)
{
    // Each step's result replaces r, and && ends the fold at the first failure, so r holds that
    // error. With no steps the result is success.
    Result<void> r;
    ((r = steps()) && ...);
    return r;
}

using Type = JsonPullReader::Type;
using namespace Qt::StringLiterals;

// Whether the next value has this type; any other value is skipped.
bool expect(JsonPullReader &r, Type type)
{
    const std::optional<Type> found = r.peek();
    if (found == type)
        return true;
    // The value must be passed over, or the reader would still stand before it when the next
    // member is asked for.
    if (found)
        r.skipValue();
    return false;
}

// The next value's text when it is an ASCII string; nothing, after skipping
// the value, otherwise.
std::optional<QLatin1StringView> readAscii(JsonPullReader &r, JsonPullReader::String &string)
{
    // On success the returned view owns no text, so callers keep `string` alive while they use it.
    if (!expect(r, Type::string) || !r.readString(string))
        return std::nullopt;
    return string.ascii();
}

// `out` changes only on success. A string that is no UUID has been consumed by then, so the caller
// can go on with the next member.
bool readValue(JsonPullReader &r, QUuid &out)
{
    JsonPullReader::String string;
    const std::optional<QLatin1StringView> text = readAscii(r, string);
    const std::optional<QUuid> id = text ? Vodoziriru::uuidFromText(*text) : std::nullopt;
    if (id)
        out = *id;
    return id.has_value();
}

const Vodoziriru::ISO8601DateFormatter &wholeSeconds()
{
    // Made on first use and shared by reading and writing, so both sides use the same format
    // without fractions of a second.
    static const Vodoziriru::ISO8601DateFormatter formatter(Vodoziriru::ISO8601DateFormatter::Fraction::none);
    return formatter;
}

bool readValue(JsonPullReader &r, QDateTime &out)
{
    JsonPullReader::String string;
    const std::optional<QLatin1StringView> text = readAscii(r, string);
    std::optional<QDateTime> date = text ? wholeSeconds().date(*text) : std::nullopt;
    if (date)
        out = std::move(*date);
    return date.has_value();
}

bool readValue(JsonPullReader &r, qint64 &out)
{
    JsonPullReader::Number number;
    if (!expect(r, Type::number) || !r.readNumber(number))
        return false;
    const std::optional<qint64> integer = number.exactInteger();
    if (integer)
        out = *integer;
    return integer.has_value();
}

bool readValue(JsonPullReader &r, bool &out)
{
    return expect(r, Type::boolean) && r.readBool(out);
}

bool readValue(JsonPullReader &r, QString &out, RepeatedTexts *repeated = nullptr)
{
    JsonPullReader::String string;
    if (!expect(r, Type::string) || !r.readString(string))
        return false;
    // With a cache given, a text met a short while ago comes back as a shared QString instead of
    // being built again.
    out = repeated ? repeated->text(string) : string.toString();
    return true;
}

// Enums are stored as text. A text that `fromRaw` does not know fails the field, and with it the
// record.
template <class E> bool readValue(JsonPullReader &r, E &out, std::optional<E> (*fromRaw)(QAnyStringView))
{
    JsonPullReader::String string;
    const std::optional<QLatin1StringView> text = readAscii(r, string);
    const std::optional<E> value = text ? fromRaw(*text) : std::nullopt;
    if (value)
        out = *value;
    return value.has_value();
}

// Absent (the record starts without it) or null reads as nothing.
template <class T, class... Extra> bool readValue(JsonPullReader &r, std::optional<T> &out, Extra... extra)
{
    // Null is checked first, as the plain overloads would skip it and report a failure.
    if (r.peek() == Type::null) {
        out.reset();
        return r.readNull();
    }
    if (readValue(r, out.emplace(), extra...))
        return true;
    // Without this the optional would hold a default or half-read value after a failure.
    out.reset();
    return false;
}

// Reads one object whose known keys are `keys`, in the order the writer sorts
// them: `field(i)` reads the value of keys[i] and answers whether it decoded;
// unknown keys are skipped. Keys in `required` must be present; every value
// read must decode, the last of a repeated key replacing the earlier.
template <size_t N, class Field>
bool readObject(
    JsonPullReader &r, const std::array<QLatin1StringView, N> &keys, quint32 required, Field field)
{
    static_assert(N <= 32);
    if (!expect(r, Type::object) || !r.enterObject())
        return false;
    quint32 seen = 0, failed = 0;
    // Index of the key that should come next if the text has the writer's order.
    size_t expected = 0;
    JsonPullReader::String key;
    while (r.nextMember(key)) {
        const std::optional<QLatin1StringView> name = key.ascii();
        size_t i = 0;
        // The search starts at the expected key and wraps round. After `id` at index 2 a session
        // expects `label` at 3; if `lastSeenAt` follows, it is found one step later, and a key out
        // of order is still found.
        while (name && i < N && keys[(expected + i) % N] != *name)
            ++i;
        // A key that is not ASCII gives no name and cannot match, so it is skipped like an unknown
        // one.
        if (!name || i == N) {
            r.skipValue();
            continue;
        }
        const size_t index = (expected + i) % N;
        const quint32 bit = 1u << index;
        seen |= bit;
        // The last value of a repeated key decides: a good one clears the bit that an earlier bad
        // one set, and a bad one sets it again.
        if (field(index))
            failed &= ~bit;
        else
            failed |= bit;
        // May equal N after the last key; the modulo above brings it back to 0.
        expected = index + 1;
    }
    // An optional key may be absent, but if present it must decode. Text that breaks off inside
    // the object fails the record too, even with its required keys read.
    return !r.failed() && (seen & required) == required && failed == 0;
}

template <class... Keys> constexpr quint32 bits(Keys... indexes)
{
    // bits(0, 1) gives 3, and bits(2, 3, 5, 6) gives 4 + 8 + 32 + 64 = 108.
    return ((1u << indexes) | ...);
}

// Members of the written records. Keys are the field names, which need no escaping.
void writeMember(JsonTextWriter &w, QLatin1StringView key, const QDateTime &date)
{
    char text[Vodoziriru::ISO8601DateFormatter::maxLength];
    w.plainKey(key);
    // write() fills the buffer and returns the length used; the fraction of a second is not
    // written.
    w.plainString(QLatin1StringView(text, wholeSeconds().write(date, text)));
}

void writeMember(JsonTextWriter &w, QLatin1StringView key, const QUuid &id)
{
    const std::array<char, 36> text = Vodoziriru::uuidText(id);
    w.plainKey(key);
    w.plainString(QLatin1StringView(text.data(), qsizetype(text.size())));
}

void writeMember(JsonTextWriter &w, QLatin1StringView key, const QString &text)
{
    w.plainKey(key);
    w.string(text);
}

void writeMember(JsonTextWriter &w, QLatin1StringView key, qint64 value)
{
    w.plainKey(key);
    w.integer(value);
}

void writeMember(JsonTextWriter &w, QLatin1StringView key, bool value)
{
    w.plainKey(key);
    w.boolean(value);
}

template <Vodoziriru::RawTextEnum E> void writeMember(JsonTextWriter &w, QLatin1StringView key, E value)
{
    w.plainKey(key);
    w.string(toString(value));
}

template <class T> void writeMember(JsonTextWriter &w, QLatin1StringView key, const std::optional<T> &value)
{
    // An empty optional writes no member at all, not null; readObject() accepts the absence
    // because the key is not in `required`.
    if (value)
        writeMember(w, key, *value);
}

// Checked before anything of the record is written.
Result<void> validDates(std::initializer_list<const QDateTime *> dates)
{
    for (const QDateTime *date : dates) {
        // A null pointer stands for an optional date that is not set, and passes.
        if (date && !date->isValid())
            return std::unexpected(Vodoziriru::invalidDateEncodingError());
    }
    return {};
}

const QDateTime *ifPresent(const std::optional<QDateTime> &date)
{
    return date ? &*date : nullptr;
}

} // namespace

// Keeps a few recent texts, compared by their written bytes, so that a hit needs no decoding. A
// hit returns a QString that shares its data with the entry.
QString RepeatedTexts::text(const JsonPullReader::String &string)
{
    constexpr size_t capacity = 8;
    const QByteArrayView written = string.written();
    for (const Entry &entry : m_recent) {
        if (entry.written == written)
            return entry.text;
    }
    Entry made { written.toByteArray(), string.toString() };
    if (m_recent.size() < capacity) {
        m_recent.push_back(std::move(made));
        return m_recent.back().text;
    }
    // With 8 entries held, the slots are replaced in turn, 7 being followed by 0. A hit does not
    // move m_next, so even a text in frequent use is replaced when its turn comes.
    Entry &slot = m_recent[m_next];
    m_next = (m_next + 1) % capacity;
    slot = std::move(made);
    return slot.text;
}

bool read(JsonPullReader &r, TimerSession &s, SessionTexts &texts)
{
    // A key's place here is its number in the switch and in bits(). A key put in the middle shifts
    // those after it, so both must be renumbered.
    static constexpr std::array keys { "activeDurationSec"_L1, "endedAt"_L1, "id"_L1, "label"_L1,
        "lastSeenAt"_L1, "legacy"_L1, "localDateKey"_L1, "plannedDurationSec"_L1, "projectId"_L1,
        "startedAt"_L1, "status"_L1, "stopReason"_L1, "timezone"_L1, "type"_L1, "updatedAt"_L1 };
    // Not required are activeDurationSec, endedAt, label, projectId and stopReason, the optional
    // members.
    return readObject(r, keys, bits(2, 4, 5, 6, 7, 9, 10, 12, 13, 14), [&](size_t field) {
        switch (field) {
        case 0:
            return readValue(r, s.activeDurationSec);
        case 1:
            return readValue(r, s.endedAt);
        case 2:
            return readValue(r, s.id);
        case 3:
            return readValue(r, s.label, &texts.labels);
        case 4:
            return readValue(r, s.lastSeenAt);
        case 5:
            return readValue(r, s.legacy);
        case 6:
            return readValue(r, s.localDateKey, &texts.dayKeys);
        case 7:
            return readValue(r, s.plannedDurationSec);
        case 8:
            return readValue(r, s.projectId);
        case 9:
            return readValue(r, s.startedAt);
        case 10:
            return readValue(r, s.status, &sessionStatusFromRaw);
        case 11:
            return readValue(r, s.stopReason, &sessionStopReasonFromRaw);
        case 12:
            return readValue(r, s.timezone, &texts.zones);
        case 13:
            return readValue(r, s.type, &sessionTypeFromRaw);
        // Only 14 arrives here, as readObject() passes indexes below the table's size.
        default:
            return readValue(r, s.updatedAt);
        }
    });
}

bool read(JsonPullReader &r, StatsProject &p)
{
    static constexpr std::array keys { "archivedAt"_L1, "colorHex"_L1, "createdAt"_L1, "id"_L1,
        "sortOrder"_L1, "title"_L1, "updatedAt"_L1 };
    // archivedAt, colorHex and sortOrder may be absent; title must be present, and decodeObject()
    // then passes it through normalized().
    return readObject(r, keys, bits(2, 3, 5, 6), [&](size_t field) {
        switch (field) {
        case 0:
            return readValue(r, p.archivedAt);
        case 1:
            return readValue(r, p.colorHex);
        case 2:
            return readValue(r, p.createdAt);
        case 3:
            return readValue(r, p.id);
        case 4:
            return readValue(r, p.sortOrder);
        case 5:
            return readValue(r, p.title);
        default:
            return readValue(r, p.updatedAt);
        }
    });
}

bool read(JsonPullReader &r, SessionTombstone &t)
{
    static constexpr std::array keys { "deletedAt"_L1, "id"_L1 };
    // Both are required: with `id` alone `seen` is 2, not 3, and the tombstone is rejected.
    return readObject(r, keys, bits(0, 1),
        [&](size_t field) { return field == 0 ? readValue(r, t.deletedAt) : readValue(r, t.id); });
}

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

Result<void> write(JsonTextWriter &w, const TimerSession &s)
{
    // The dates are checked before beginObject(), so an invalid one leaves no half-written record.
    // encode() then gives up the whole text.
    if (Result<void> dates = validDates({ &s.startedAt, ifPresent(s.endedAt), &s.lastSeenAt, &s.updatedAt });
        !dates)
        return dates;
    w.beginObject();
    // Members follow the key table in read(), in rising order, so that readObject() finds each at
    // its first try unless an optional one is missing.
    writeMember(w, "activeDurationSec"_L1, s.activeDurationSec);
    writeMember(w, "endedAt"_L1, s.endedAt);
    writeMember(w, "id"_L1, s.id);
    writeMember(w, "label"_L1, s.label);
    writeMember(w, "lastSeenAt"_L1, s.lastSeenAt);
    writeMember(w, "legacy"_L1, s.legacy);
    writeMember(w, "localDateKey"_L1, s.localDateKey);
    writeMember(w, "plannedDurationSec"_L1, s.plannedDurationSec);
    writeMember(w, "projectId"_L1, s.projectId);
    writeMember(w, "startedAt"_L1, s.startedAt);
    writeMember(w, "status"_L1, s.status);
    writeMember(w, "stopReason"_L1, s.stopReason);
    writeMember(w, "timezone"_L1, s.timezone);
    writeMember(w, "type"_L1, s.type);
    writeMember(w, "updatedAt"_L1, s.updatedAt);
    w.endObject();
    return {};
}

Result<void> fromJson(const QJsonValue &json, TimerSession &s)
{
    auto d = Vodoziriru::keyedDecoder(json);
    if (!d)
        return std::unexpected(std::move(d.error()));
    // Decoding stops at the first failure, so the order decides which error is reported, and `s`
    // then holds the fields read before it.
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
        [&] { return d->decode(u"timezone", s.timezone); }, [&] { return d->decode(u"legacy", s.legacy); },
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

Result<void> write(JsonTextWriter &w, const StatsProject &p)
{
    if (Result<void> dates = validDates({ ifPresent(p.archivedAt), &p.createdAt, &p.updatedAt }); !dates)
        return dates;
    w.beginObject();
    writeMember(w, "archivedAt"_L1, p.archivedAt);
    writeMember(w, "colorHex"_L1, p.colorHex);
    writeMember(w, "createdAt"_L1, p.createdAt);
    writeMember(w, "id"_L1, p.id);
    writeMember(w, "sortOrder"_L1, p.sortOrder);
    writeMember(w, "title"_L1, p.title);
    writeMember(w, "updatedAt"_L1, p.updatedAt);
    w.endObject();
    return {};
}

Result<void> fromJson(const QJsonValue &json, StatsProject &p)
{
    auto d = Vodoziriru::keyedDecoder(json);
    if (!d)
        return std::unexpected(std::move(d.error()));
    // decodeIfPresent() is used for the same three members that read() leaves out of its required
    // bits.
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

Result<void> write(JsonTextWriter &w, const SessionTombstone &t)
{
    if (Result<void> dates = validDates({ &t.deletedAt }); !dates)
        return dates;
    w.beginObject();
    writeMember(w, "deletedAt"_L1, t.deletedAt);
    writeMember(w, "id"_L1, t.id);
    w.endObject();
    return {};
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
    // The using-declaration is needed: the overloads of this namespace hide the library's
    // fromJson() for int.
    if (auto r = fromJson(json, raw); !r)
        return r;
    // A cast alone would accept 2 as a value; `out` is set only after this check.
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
    // On failure `l` may be partly filled: an error in `duration` leaves `date` already set.
    return all([&] { return d->decode(u"date", l.date); }, [&] { return d->decode(u"duration", l.duration); },
        [&] { return d->decode(u"type", l.type); });
}

} // namespace Tavelune
