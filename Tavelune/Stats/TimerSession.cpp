/*
 * Judges whether a session's values are plausible and defines when two sessions are equal.
 * isSane() tests the number ranges and the start time first, then hands over to
 * hasPlausibleDateKey(), which parses the date text and compares its year with the start. Equality
 * and qHash() cover the same fields and treat canonically equivalent texts as the same, so
 * sessions can serve as keys in hashed containers.
 */
#include "Tavelune/Stats/TimerSession.h"

#include "Tavelune/Stats/StatsTime.h"

#include <QTextBoundaryFinder>

#include <cmath>

namespace Tavelune {

namespace {

constexpr qint64 maxDaySeconds = 86400;
constexpr qint64 year2000 = 946684800;
constexpr qint64 year2100 = 4102444800;

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// Counts what a reader sees as characters, not UTF-16 units: an "e" followed by a combining accent
// is two units but one character.
qsizetype characterCount(const QString &text)
{
    if (isAscii(text))
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // The finder starts at 0 and returns -1 past the end, so each positive position closes one
    // character.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// A decimal integer with an optional leading sign, digits only.
std::optional<int> parseDecimal(QStringView piece)
{
    qsizetype i = 0;
    bool negative = false;
    if (!piece.isEmpty() && (piece[0] == u'+' || piece[0] == u'-')) {
        negative = piece[0] == u'-';
        i = 1;
    }
    // Refuses an empty piece and a lone sign.
    if (i == piece.size())
        return std::nullopt;
    int value = 0;
    for (; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Overflow is not checked, so pieces must be short; the date key passes at most four
        // characters. "2024" builds up as 2, 20, 202, 2024.
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

bool optionalTextEqual(const std::optional<QString> &a, const std::optional<QString> &b)
{
    // An absent text differs from an empty one. Past this test both are present or both absent, so
    // looking at one is enough.
    if (a.has_value() != b.has_value())
        return false;
    return !a || StatsTime::canonicallyEqual(*a, *b);
}

} // namespace

// Expects four, two and two characters between hyphens. Day and month are checked by range only,
// not against the calendar, so 2024-02-31 passes.
bool TimerSession::hasPlausibleDateKey() const
{
    if (!isAscii(localDateKey))
        return false; // a non-ASCII character can only sit in a piece, which then is no number
    const QStringView key(localDateKey);
    const auto pieces = key.split(u'-');
    if (pieces.size() != 3 || pieces[0].size() != 4 || pieces[1].size() != 2 || pieces[2].size() != 2)
        return false;
    const auto year = parseDecimal(pieces[0]);
    const auto month = parseDecimal(pieces[1]);
    const auto day = parseDecimal(pieces[2]);
    if (!year || !month || !day)
        return false;
    if (*year < 2000 || *year > 2100 || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return false;
    if (!startedAt.isValid())
        return false;
    // The local year differs from the UTC year by at most one, so the time zone
    // only matters near the limit.
    const int utcYear = startedAt.date().year();
    // The key may be one year off the local year, which may be one off the UTC year, so 2 is the
    // largest gap worth a time zone conversion. Key year 2026 with a start at 23:30 UTC on 31
    // December 2024 passes one hour east of UTC, where the local year is 2025, but not in UTC
    // itself.
    const int spread = std::abs(*year - utcYear);
    if (spread == 0)
        return true;
    if (spread > 2)
        return false;
    return std::abs(*year - startedAt.toLocalTime().date().year()) <= 1;
}

bool TimerSession::isSane() const
{
    if (plannedDurationSec < 0 || plannedDurationSec > maxDaySeconds)
        return false;
    // A missing active duration is accepted; zero and a full day are both within range.
    if (activeDurationSec && (*activeDurationSec < 0 || *activeDurationSec > maxDaySeconds))
        return false;
    if (!startedAt.isValid())
        return false;
    const qint64 ms = startedAt.toMSecsSinceEpoch();
    // Both limits are excluded: the first moment of 2000 in UTC is refused, one millisecond later
    // passes.
    if (ms <= year2000 * 1000 || ms >= year2100 * 1000)
        return false;
    if (characterCount(localDateKey) != 10)
        return false;
    return hasPlausibleDateKey();
}

bool operator==(const TimerSession &a, const TimerSession &b)
{
    return a.id == b.id && a.type == b.type && a.startedAt == b.startedAt && a.endedAt == b.endedAt
        && a.lastSeenAt == b.lastSeenAt && a.updatedAt == b.updatedAt
        && a.plannedDurationSec == b.plannedDurationSec && a.activeDurationSec == b.activeDurationSec
        && a.status == b.status && a.stopReason == b.stopReason
        && StatsTime::canonicallyEqual(a.localDateKey, b.localDateKey)
        && StatsTime::canonicallyEqual(a.timezone, b.timezone) && a.legacy == b.legacy
        && a.projectId == b.projectId && optionalTextEqual(a.label, b.label);
}

// Has to agree with operator==: a field compared there by canonical equivalence must be hashed
// through canonicalHash, or equal sessions could get different hashes.
size_t qHash(const TimerSession &s, size_t seed)
{
    QtPrivate::QHashCombine combine;
    // Invalid times share the value -1. A clash with a real time just before 1970 costs only a
    // collision, since equality decides.
    auto time = [](const QDateTime &t) { return t.isValid() ? t.toMSecsSinceEpoch() : qint64(-1); };
    size_t h = seed;
    h = combine(h, s.id);
    h = combine(h, int(s.type));
    h = combine(h, time(s.startedAt));
    // Presence is hashed apart from the value, here and for the other optional fields, so that an
    // absent duration and a duration of 0 feed different input.
    h = combine(h, s.endedAt.has_value());
    h = combine(h, s.endedAt ? time(*s.endedAt) : 0);
    h = combine(h, time(s.lastSeenAt));
    h = combine(h, time(s.updatedAt));
    h = combine(h, s.plannedDurationSec);
    h = combine(h, s.activeDurationSec.has_value());
    h = combine(h, s.activeDurationSec.value_or(0));
    h = combine(h, int(s.status));
    h = combine(h, s.stopReason.has_value());
    h = combine(h, s.stopReason ? int(*s.stopReason) : 0);
    // The running hash goes in as the seed, which chains the text to the fields before it.
    h = StatsTime::canonicalHash(s.localDateKey, h);
    h = StatsTime::canonicalHash(s.timezone, h);
    h = combine(h, s.legacy);
    h = combine(h, s.projectId.has_value());
    h = combine(h, s.projectId.value_or(QUuid()));
    h = combine(h, s.label.has_value());
    if (s.label)
        h = StatsTime::canonicalHash(*s.label, h);
    return h;
}

} // namespace Tavelune
