/*
 * Writes and reads Internet date-time texts by its own arithmetic on milliseconds since the epoch.
 * Writing shifts the instant by the zone's offset, splits it into a day number and the time within
 * that day, and puts the digits straight into the caller's buffer. Reading runs a cursor over the
 * text, stops at the first thing that does not match, and takes the offset away again to reach
 * UTC. One template serves both text encodings, so neither is converted first.
 */
#include "Vodoziriru/Extensions/ISO8601DateFormatter.h"

#include <chrono>
#include <cstdlib>

namespace Vodoziriru {

// Rounds down where C++ division rounds toward zero. One millisecond before the epoch, -1 /
// 86'400'000 is 0 with remainder -1, so the result becomes -1: the day before, with 86'399'999 ms
// of it gone, or 23:59:59.999.
static qint64 floorDivision(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

QString ISO8601DateFormatter::string(const QDateTime &date) const
{
    char text[maxLength];
    return QString::fromLatin1(text, write(date, text));
}

qsizetype ISO8601DateFormatter::write(const QDateTime &date, char *text) const
{
    if (!date.isValid())
        return 0;
    // The offset is in seconds and depends on the date, since a zone may have summer time. Once it
    // is added, the sum can be split as if it were UTC.
    const int offset = m_utc ? 0 : m_timeZone.offsetFromUtc(date);
    const qint64 msecs = date.toMSecsSinceEpoch() + qint64(offset) * 1000;
    const qint64 days = floorDivision(msecs, 86'400'000);
    const qint64 msOfDay = msecs - days * 86'400'000;
    const std::chrono::year_month_day ymd { std::chrono::sys_days { std::chrono::days { days } } };
    const int seconds = int(msOfDay / 1000);

    char *out = text;
    // Fills the field from its last digit backwards, which gives the leading zeros: put(7, 2)
    // writes "07".
    auto put = [&out](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[i] = char('0' + value % 10);
        out += width;
    };
    int y = int(ymd.year());
    if (y < 0) {
        *out++ = '-';
        y = -y;
    }
    // The longest text, with a sign, a five-digit year, milliseconds and an offset, takes 31
    // characters and so fits maxLength.
    put(y, y > 9999 ? 5 : 4);
    *out++ = '-';
    put(int(unsigned(ymd.month())), 2);
    *out++ = '-';
    put(int(unsigned(ymd.day())), 2);
    *out++ = 'T';
    put(seconds / 3600, 2);
    *out++ = ':';
    put(seconds / 60 % 60, 2);
    *out++ = ':';
    put(seconds % 60, 2);
    if (m_fraction == Fraction::milliseconds) {
        *out++ = '.';
        put(int(msOfDay % 1000), 3);
    }
    if (offset == 0) {
        *out++ = 'Z';
    } else {
        *out++ = offset < 0 ? '-' : '+';
        // The sign is already written, so the digits come from the absolute value: -12600 seconds
        // is 210 minutes, written "-03:30".
        const int minutes = std::abs(offset) / 60;
        put(minutes / 60, 2);
        *out++ = ':';
        put(minutes % 60, 2);
    }
    return out - text;
}

namespace {
// Reads fixed-width digit fields from the front of a text.
template <class View> struct Cursor
{
    View text;
    qsizetype at = 0;

    // Moves the cursor only when all the digits are there; on failure `value` may hold a partial
    // number.
    bool digits(int count, int &value)
    {
        if (at + count > text.size())
            return false;
        value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = text[at + i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        at += count;
        return true;
    }

    // Leaves the cursor in place on a mismatch, so it also serves to test for an optional
    // character.
    bool literal(char16_t c)
    {
        if (at >= text.size() || text[at].unicode() != c)
            return false;
        ++at;
        return true;
    }

    bool atDigit() const
    {
        return at < text.size() && text[at].unicode() >= u'0' && text[at].unicode() <= u'9';
    }
};

template <class View> std::optional<QDateTime> readDate(View text, ISO8601DateFormatter::Fraction fraction)
{
    using Fraction = ISO8601DateFormatter::Fraction;
    Cursor<View> c { text };
    int y, mo, d, h, mi, s;
    // The chain stops at the first failure, so every field is set once it has passed. The year
    // takes exactly four digits.
    if (!c.digits(4, y) || !c.literal(u'-') || !c.digits(2, mo) || !c.literal(u'-') || !c.digits(2, d)
        || !c.literal(u'T') || !c.digits(2, h) || !c.literal(u':') || !c.digits(2, mi) || !c.literal(u':')
        || !c.digits(2, s))
        return std::nullopt;

    int ms = 0;
    if (c.literal(u'.')) {
        if (fraction == Fraction::none)
            return std::nullopt;
        int count = 0;
        // Digits after the third are checked but dropped, and missing ones are filled with zeros
        // below: ".5" becomes 500 and ".123987" becomes 123.
        while (c.atDigit()) {
            const int digit = text[c.at].unicode() - u'0';
            if (count < 3)
                ms = ms * 10 + digit;
            ++count;
            ++c.at;
        }
        if (count == 0 || count > 9)
            return std::nullopt;
        for (; count < 3; ++count)
            ms *= 10;
    } else if (fraction == Fraction::milliseconds) {
        return std::nullopt;
    }

    int offsetMinutes = 0;
    if (!c.literal(u'Z')) {
        const bool west = c.literal(u'-');
        if (!west && !c.literal(u'+'))
            return std::nullopt;
        int oh, om;
        if (!c.digits(2, oh) || !c.literal(u':') || !c.digits(2, om) || oh > 23 || om > 59)
            return std::nullopt;
        // The sign covers hours and minutes together, so "-03:30" is -210.
        offsetMinutes = (west ? -1 : 1) * (oh * 60 + om);
    }
    if (c.at != text.size())
        return std::nullopt;

    const std::chrono::year_month_day ymd { std::chrono::year { y }, std::chrono::month { unsigned(mo) },
        std::chrono::day { unsigned(d) } };
    // ok() knows month lengths and leap years, so 2023-02-29 is refused, as is a leap second
    // written as 60.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    const qint64 days = std::chrono::sys_days { ymd }.time_since_epoch().count();
    // UTC is wall time minus offset: 14:30:05+02:00 loses 120 minutes and becomes 12:30:05.
    const qint64 seconds = days * 86'400 + h * 3600 + mi * 60 + s - offsetMinutes * 60;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + ms, Qt::UTC);
}

} // namespace

std::optional<QDateTime> ISO8601DateFormatter::date(QStringView text) const
{
    return readDate(text, m_fraction);
}

std::optional<QDateTime> ISO8601DateFormatter::date(QLatin1StringView text) const
{
    return readDate(text, m_fraction);
}

} // namespace Vodoziriru
