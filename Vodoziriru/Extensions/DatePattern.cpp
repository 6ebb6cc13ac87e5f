/*
 * Splits a date pattern into tokens once, then walks that list in two directions: to write an
 * instant as text and to read text back. Writing moves the instant into the target zone and lets
 * the tokens append their pieces in order. Reading moves a cursor over the text and gathers date
 * parts, and builds a result only once the tokens and the text have both run out. A change to a
 * field's meaning in one walk usually needs its twin in the other. Qt format strings are rewritten
 * into this notation and then take the same constructor; week fields and wall times without an
 * offset are left to Calendar.
 */
#include "Vodoziriru/Extensions/DatePattern.h"

#include "Vodoziriru/Extensions/Calendar.h"
#include "Vodoziriru/Extensions/DateComponents.h"

#include <cstdlib>

namespace Vodoziriru {

namespace {

using C = Calendar::Component;

// ASCII letters only, so an accented or non-Latin letter in a pattern stays literal text instead
// of becoming a field.
bool isPatternLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Tells parse whether the next field starts with digits, which decides how many digits the field
// before it may take. Month, quarter and e/c fields are numbers up to two letters and names from
// three on: in "yyyyMM" the year must be four digits, in "yyyyMMM" it may run on until the digits
// end.
bool isNumericField(QChar letter, int count)
{
    switch (letter.unicode()) {
    case 'y':
    case 'Y':
    case 'u':
    case 'd':
    case 'D':
    case 'F':
    case 'H':
    case 'h':
    case 'K':
    case 'k':
    case 'm':
    case 's':
    case 'S':
    case 'A':
    case 'w':
    case 'W':
        return true;
    case 'M':
    case 'L':
    case 'Q':
    case 'q':
    case 'e':
    case 'c':
        return count <= 2;
    default:
        return false;
    }
}

// The width is a minimum and does not count the sign: -5 at width 3 gives "-005", and 2024 at
// width 1 stays "2024".
QString padded(qint64 value, int width)
{
    const QString digits = QString::number(std::abs(value)).rightJustified(width, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// Four letters ask for the full name and five for the narrow one; other counts fall back to the
// short name.
QLocale::FormatType nameLength(int count)
{
    return count == 4 ? QLocale::LongFormat : (count == 5 ? QLocale::NarrowFormat : QLocale::ShortFormat);
}

// Hours and minutes are split from the magnitude and the sign is put in front, so -5400 gives
// "-0130" rather than a negative minute part.
QString offsetText(int offsetSeconds, bool colon, bool withMinutes, bool withSeconds)
{
    const int magnitude = std::abs(offsetSeconds);
    QString text = (offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) + padded(magnitude / 3600, 2);
    // Minutes that are not zero are written even when not asked for, since dropping them would
    // name another offset: without the flag 7200 gives "+02" but 19800 gives "+0530".
    if (withMinutes || magnitude % 3600 != 0)
        text += (colon ? QStringLiteral(":") : QString()) + padded(magnitude / 60 % 60, 2);
    if (withSeconds && magnitude % 60 != 0)
        text += (colon ? QStringLiteral(":") : QString()) + padded(magnitude % 60, 2);
    return text;
}

// The short form leaves out the leading zero and whole-hour minutes: 7200 gives "GMT+2" or, in the
// long form, "GMT+02:00", and 19800 gives "GMT+5:30" when short.
QString gmtText(int offsetSeconds, bool longForm)
{
    if (offsetSeconds == 0)
        return QStringLiteral("GMT");
    const int magnitude = std::abs(offsetSeconds);
    QString text = QStringLiteral("GMT") + (offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'));
    text += longForm ? padded(magnitude / 3600, 2) : QString::number(magnitude / 3600);
    if (longForm || magnitude % 3600 != 0)
        text += QLatin1Char(':') + padded(magnitude / 60 % 60, 2);
    return text;
}

// Era 1 is AD and other values are BC. The names are English whatever the locale, and parse builds
// its candidates from this same function, so both directions agree.
QString eraName(qint64 era, int count)
{
    if (count == 4)
        return era == 1 ? QStringLiteral("Anno Domini") : QStringLiteral("Before Christ");
    if (count == 5)
        return era == 1 ? QStringLiteral("A") : QStringLiteral("B");
    return era == 1 ? QStringLiteral("AD") : QStringLiteral("BC");
}

// Only a count of exactly two shortens the year, so 2005 becomes "05"; with other counts the year
// is kept whole and padded, so year 33 under "yyyy" gives "0033".
QString yearText(qint64 year, int count)
{
    return count == 2 ? padded(year % 100, 2) : padded(year, count);
}

// Reads a pattern's fields back from text.
class Reader
{
public:
    // A cursor over the text. literal, number and oneOf move it past what they matched and leave
    // it in place when they fail.
    explicit Reader(const QString &text)
        : m_text(text)
    { }

    bool atEnd() const { return m_pos == m_text.size(); }
    qsizetype position() const { return m_pos; }

    bool literal(const QString &expected)
    {
        if (!QStringView(m_text).mid(m_pos).startsWith(expected))
            return false;
        m_pos += expected.size();
        return true;
    }

    // Exactly `width` digits when a numeric field follows, else one up to `maxWidth`.
    std::optional<qint64> number(int width, int maxWidth)
    {
        // Only ASCII digits count, because isDigit alone also accepts digits of other scripts. A
        // width of 0 lifts the exact-length demand and leaves maxWidth as the only limit.
        qsizetype end = m_pos;
        while (end < m_text.size() && end - m_pos < maxWidth && m_text[end].isDigit()
            && m_text[end].unicode() < 128)
            ++end;
        if (end == m_pos || (width > 0 && end - m_pos != width))
            return std::nullopt;
        const qint64 value = QStringView(m_text).mid(m_pos, end - m_pos).toLongLong();
        m_pos = end;
        return value;
    }

    // The longest of the names (index + 1) matching here, ignoring case.
    std::optional<qint64> oneOf(const QStringList &names)
    {
        // Taking the longest match keeps a name that is the start of another from winning too
        // early. Names of equal length keep the earliest, and with no match best stays 0, so the
        // cursor does not move.
        qsizetype best = 0;
        std::optional<qint64> found;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString &name = names[i];
            if (!name.isEmpty() && name.size() > best
                && QStringView(m_text).mid(m_pos).startsWith(name, Qt::CaseInsensitive)) {
                best = name.size();
                found = i + 1;
            }
        }
        m_pos += best;
        return found;
    }

    // "Z", "GMT", "UTC", "GMT+2", "+02", "+0200", "+02:00" and the like.
    std::optional<int> offset()
    {
        if (literal(QStringLiteral("Z")))
            return 0;
        const bool gmt = literal(QStringLiteral("GMT")) || literal(QStringLiteral("UTC"));
        // With no sign following, "GMT" or "UTC" alone means zero, while text without that prefix
        // is not an offset.
        if (atEnd() || (m_text[m_pos] != QLatin1Char('+') && m_text[m_pos] != QLatin1Char('-')))
            return gmt ? std::optional<int>(0) : std::nullopt;
        const int sign = m_text[m_pos] == QLatin1Char('-') ? -1 : 1;
        ++m_pos;
        const qsizetype start = m_pos;
        const auto hours = number(0, 2);
        // The single-digit hour of "GMT+2" is accepted only after the prefix; a bare offset needs
        // two hour digits, so "+2" fails.
        if (!hours || (!gmt && m_pos - start != 2))
            return std::nullopt;
        qint64 minutes = 0;
        const bool colon = literal(QStringLiteral(":"));
        // Minutes may follow a colon or come directly: "+0530" reads hours 5 and minutes 30 and
        // gives 19800. Once a colon has been read, two minute digits are required.
        if (colon || (!atEnd() && m_text[m_pos].isDigit())) {
            const auto read = number(2, 2);
            if (!read)
                return std::nullopt;
            minutes = *read;
        }
        if (*hours > 18 || minutes > 59)
            return std::nullopt;
        return sign * int(*hours * 3600 + minutes * 60);
    }

    bool skipLetters()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && m_text[m_pos].isLetter())
            ++m_pos;
        return m_pos > start;
    }

private:
    // A reference, not a copy: the string passed in must outlive the reader.
    const QString &m_text;
    qsizetype m_pos = 0;
};

// January comes first, so the index + 1 that oneOf returns is the month number itself.
QStringList monthNames(const QLocale &locale, bool standalone, QLocale::FormatType type)
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << (standalone ? locale.standaloneMonthName(month, type) : locale.monthName(month, type));
    return names;
}

QStringList dayNames(const QLocale &locale, QLocale::FormatType type)
{
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names << locale.dayName(day, type);
    return names;
}

} // namespace

DatePattern::DatePattern(const QString &pattern)
    : m_pattern(pattern)
{
    // Literal text is gathered here across quoted and unquoted stretches, so neighbours join into
    // one token: "h 'o''clock'" becomes the field h and the literal " o'clock".
    QString literal;
    const auto flush = [&] {
        // The null letter marks the token as literal, and the exchange empties the buffer for the
        // next stretch.
        if (!literal.isEmpty())
            m_tokens.push_back({ QChar(), 0, std::exchange(literal, QString()) });
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
                literal += c;
                i += 2;
                continue;
            }
            ++i;
            // A quote that is never closed makes the rest of the pattern literal.
            while (i < pattern.size()) {
                if (pattern[i] == QLatin1Char('\'')) {
                    if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
                        literal += pattern[i];
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += pattern[i++];
            }
        } else if (isPatternLetter(c)) {
            // Pending text goes out before the field, or the tokens would lose the pattern's
            // order.
            flush();
            // A run of one letter is one field and a change of letter starts another, so "HHmm"
            // gives H with count 2 and m with count 2.
            qsizetype end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            m_tokens.push_back({ c, int(end - i), QString() });
            i = end;
        } else {
            literal += c;
            ++i;
        }
    }
    flush();
}

DatePattern DatePattern::fromQtFormat(const QString &qtFormat)
{
    // Settled before the loop because the AM/PM marker may come after the hour. Qt's h depends on
    // it: "h:mm AP" becomes "h:mm a", but "h:mm" alone becomes "H:mm".
    const bool twelveHour = qtFormat.contains(QLatin1String("ap"), Qt::CaseInsensitive)
        || qtFormat.contains(QLatin1Char('A')) || qtFormat.contains(QLatin1Char('a'));
    QString pattern;
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat[i];
        if (c == QLatin1Char('\'')) {
            // Quoting works the same way in both notations.
            qsizetype end = i + 1;
            while (end < qtFormat.size() && qtFormat[end] != QLatin1Char('\''))
                ++end;
            pattern += qtFormat.mid(i, end - i + 1);
            i = end + 1;
            continue;
        }
        qsizetype end = i;
        while (end < qtFormat.size() && qtFormat[end] == c)
            ++end;
        const int count = int(end - i);
        i = end;
        switch (c.unicode()) {
        case 'd':
            // Qt uses d for weekday names too: "ddd" becomes "EEE" and longer runs become "EEEE",
            // while one or two letters remain the day number.
            pattern += count <= 2 ? QString(count, QLatin1Char('d'))
                                  : QString(count == 3 ? 3 : 4, QLatin1Char('E'));
            break;
        case 'M':
        case 'y':
        case 'm':
        case 's':
        case 'H':
            pattern += QString(count, c);
            break;
        case 'h':
            pattern += QString(std::min(count, 2), twelveHour ? QLatin1Char('h') : QLatin1Char('H'));
            break;
        case 'z':
            pattern += QStringLiteral("SSS");
            break;
        case 't':
            pattern += QStringLiteral("z");
            break;
        case 'A':
        case 'a':
            pattern += QStringLiteral("a");
            // The P belongs to the marker and is consumed here; otherwise the next round would
            // write it out as a quoted letter.
            if (i < qtFormat.size() && (qtFormat[i] == QLatin1Char('P') || qtFormat[i] == QLatin1Char('p')))
                ++i;
            break;
        default:
            // A letter without a meaning in Qt's notation may be a field in this one, so it is
            // quoted: the T in "ddTHH" becomes 'T'.
            if (isPatternLetter(c))
                pattern += QLatin1Char('\'') + QString(count, c) + QLatin1Char('\'');
            else
                pattern += QString(count, c);
        }
    }
    return DatePattern(pattern);
}

QString DatePattern::format(const QDateTime &date, const QLocale &locale, const QTimeZone &zone) const
{
    // Only week fields need the locale's week settings.
    std::optional<Calendar> weeks;
    // Builds the calendar at the first week field and reuses it for the rest of this call.
    const auto calendar = [&]() -> const Calendar & {
        if (!weeks)
            weeks.emplace(zone, locale);
        return *weeks;
    };
    // The wall-clock fields below come from this one conversion. Calendar gets the original
    // instant instead, since it was built with the same zone.
    const QDateTime local = date.toTimeZone(zone);
    const QDate d = local.date();
    const qint64 msOfDay = local.time().msecsSinceStartOfDay();
    const int offset = local.offsetFromUtc();
    const qint64 hour = msOfDay / 3'600'000;
    QString out;
    for (const Token &token : m_tokens) {
        const int n = token.count;
        switch (token.letter.unicode()) {
        case 0:
            out += token.literal;
            break;
        case 'G':
            // QDate has no year 0: -1 is 1 BC, so a positive year is enough to tell AD.
            out += eraName(d.year() > 0 ? 1 : 0, n);
            break;
        case 'y':
            // The year counted within its era, which only the G field tells apart: -44 is written
            // as 44.
            out += yearText(std::abs(d.year()), n);
            break;
        case 'Y':
            out += yearText(calendar().component(C::yearForWeekOfYear, date), n);
            break;
        case 'u':
            // The astronomical year, where 1 BC is 0: -1 gives 0 and -44 gives -43.
            out += padded(d.year() < 0 ? d.year() + 1 : d.year(), n);
            break;
        case 'Q':
        case 'q': {
            // August gives (8 - 1) / 3 + 1 = 3.
            const int quarter = (d.month() - 1) / 3 + 1;
            if (n <= 2)
                out += padded(quarter, n);
            else if (n == 3)
                out += QStringLiteral("Q%1").arg(quarter);
            else if (n == 4)
                out += QStringList { "1st", "2nd", "3rd", "4th" }[quarter - 1] + QStringLiteral(" quarter");
            else
                out += QString::number(quarter);
            break;
        }
        case 'M':
        case 'L':
            if (n <= 2)
                out += padded(d.month(), n);
            else if (token.letter == QLatin1Char('M'))
                out += locale.monthName(d.month(), nameLength(n));
            else
                out += locale.standaloneMonthName(d.month(), nameLength(n));
            break;
        case 'w':
            out += padded(calendar().component(C::weekOfYear, date), n);
            break;
        case 'W':
            out += padded(calendar().component(C::weekOfMonth, date), n);
            break;
        case 'd':
            out += padded(d.day(), n);
            break;
        case 'D':
            out += padded(d.dayOfYear(), n);
            break;
        case 'F':
            // Which occurrence of its weekday the day is within the month: the 15th gives 14 / 7 +
            // 1 = 3.
            out += padded((d.day() - 1) / 7 + 1, n);
            break;
        case 'e':
        case 'c':
            if (n <= 2) {
                // Numbers the weekday from the locale's first day, with Sunday as 1 in
                // firstWeekday. The % 7 turns Qt's Sunday from 7 into 0, and the added 7 keeps the
                // sum from going negative. With a first weekday of 2 (Monday), Wednesday gives (3
                // + 7 - 2 + 1) % 7 + 1 = 3 and Sunday gives 7.
                out += padded((d.dayOfWeek() % 7 + 7 - calendar().firstWeekday() + 1) % 7 + 1, n);
                break;
            }
            if (token.letter == QLatin1Char('c')) {
                out += locale.standaloneDayName(d.dayOfWeek(), nameLength(n));
                break;
            }
            [[fallthrough]];
        case 'E':
            out += locale.dayName(d.dayOfWeek(), nameLength(n));
            break;
        case 'a':
            out += hour < 12 ? locale.amText() : locale.pmText();
            break;
        case 'h':
            // Runs from 1 to 12, so midnight and noon both show as 12; K below shows them as 0.
            out += padded(hour % 12 == 0 ? 12 : hour % 12, n);
            break;
        case 'H':
            out += padded(hour, n);
            break;
        case 'K':
            out += padded(hour % 12, n);
            break;
        case 'k':
            // Runs from 1 to 24, with midnight as 24; parse turns that back into 0.
            out += padded(hour == 0 ? 24 : hour, n);
            break;
        case 'm':
            out += padded(msOfDay / 60'000 % 60, n);
            break;
        case 's':
            out += padded(msOfDay / 1000 % 60, n);
            break;
        case 'S':
            // Milliseconds are first padded to three digits so that their leading zeros count,
            // then cut or filled on the right: 45 ms gives "04" for SS and "04500" for SSSSS.
            // Digits are dropped, not rounded.
            out += padded(msOfDay % 1000, 3).leftJustified(n, QLatin1Char('0'), true);
            break;
        case 'A':
            out += padded(msOfDay, n);
            break;
        case 'z':
            // Asked for this instant, because the name can change with daylight saving time.
            out += n == 4 ? zone.displayName(local, QTimeZone::LongName, locale) : zone.abbreviation(local);
            break;
        case 'Z':
            // For an offset of 7200, up to three letters give "+0200", four give "GMT+02:00" and
            // five give "+02:00".
            if (n <= 3)
                out += offsetText(offset, false, true, false);
            else if (n == 4)
                out += gmtText(offset, true);
            else
                out += offset == 0 ? QStringLiteral("Z") : offsetText(offset, true, true, true);
            break;
        case 'O':
            out += gmtText(offset, n == 4);
            break;
        case 'v':
        case 'V':
            out += token.letter == QLatin1Char('V') && n == 2 ? QString::fromUtf8(zone.id())
                                                              : zone.abbreviation(local);
            break;
        case 'X':
        case 'x':
            // Only the capital writes "Z" for a zero offset; x writes "+00" or longer. One letter
            // drops zero minutes, three and five add colons, and four or more also show seconds
            // that are not zero.
            if (token.letter == QLatin1Char('X') && offset == 0)
                out += QStringLiteral("Z");
            else
                out += offsetText(offset, n == 3 || n == 5, n != 1, n >= 4);
            break;
        default:
            out += QString(n, token.letter);
        }
    }
    return out;
}

std::optional<QDateTime> DatePattern::parse(
    const QString &text, const QLocale &locale, const QTimeZone &zone) const
{
    Reader reader(text);
    DateComponents parts;
    std::optional<int> offset;
    std::optional<bool> pm;
    bool twelveHour = false;
    qint64 era = 1;
    qint64 fractionMs = 0;

    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        const Token &token = m_tokens[i];
        const int n = token.count;
        // When digits follow directly, a number cannot tell where to stop, so it must take exactly
        // its letter count. In "yyyyMMdd", "20240315" splits into 2024 and 03 this way, and the
        // last field then reads up to two digits.
        const bool abutting = i + 1 < m_tokens.size() && !m_tokens[i + 1].letter.isNull()
            && isNumericField(m_tokens[i + 1].letter, m_tokens[i + 1].count);
        const auto numeric
            = [&](int maxWidth) { return reader.number(abutting ? n : 0, abutting ? n : maxWidth); };
        // Stays empty when a field fails to match, which the check after the switch turns into a
        // refusal. Literal and zone tokens do not set it and use continue to pass that check by.
        std::optional<qint64> value;
        switch (token.letter.unicode()) {
        case 0:
            if (!reader.literal(token.literal))
                return std::nullopt;
            continue;
        case 'G':
            // BC is listed first, so the position minus one is the era number: 0 for BC and 1 for
            // AD.
            value = reader.oneOf({ eraName(0, n), eraName(1, n) });
            if (value)
                era = *value - 1;
            break;
        case 'y':
        case 'u':
            value = numeric(9);
            if (value && n == 2) {
                // Two digits name the year within 80 years before and 20 after today.
                const qint64 first = QDate::currentDate().year() - 80;
                *value += first - first % 100;
                // If today is in 2024, first is 1944 and the century added is 1900: 60 becomes
                // 1960, while 30 becomes 1930, falls before 1944 and moves on to 2030.
                if (*value < first)
                    *value += 100;
            }
            parts.year = value;
            break;
        case 'M':
        case 'L':
            if (n <= 2)
                value = numeric(2);
            else
                value = reader.oneOf(monthNames(locale, token.letter == QLatin1Char('L'), nameLength(n)));
            parts.month = value;
            break;
        case 'd':
            parts.day = value = numeric(2);
            break;
        case 'E':
        case 'c':
        case 'e':
            // The weekday adds nothing that the date does not already say.
            value = n <= 2 && token.letter != QLatin1Char('E')
                ? numeric(1)
                : reader.oneOf(dayNames(locale, nameLength(n)));
            break;
        case 'a': {
            value = reader.oneOf({ locale.amText(), locale.pmText() });
            // The second name in the list is the PM text. The hour is left alone here, as it may
            // not have been read yet.
            if (value)
                pm = *value == 2;
            break;
        }
        case 'h':
        case 'K':
            twelveHour = true;
            [[fallthrough]];
        case 'H':
        case 'k':
            value = numeric(2);
            // Both 24 under k and 12 under h mean the start of their cycle and become 0, so adding
            // 12 for PM later gives 12 for "12 PM" and leaves "12 AM" at 0.
            if (value && token.letter == QLatin1Char('k') && *value == 24)
                *value = 0;
            if (value && token.letter == QLatin1Char('h') && *value == 12)
                *value = 0;
            // Checked after those conversions, so a 12-hour field accepts 12 but refuses 13.
            if (value && (*value > (twelveHour ? 11 : 23)))
                return std::nullopt;
            parts.hour = value;
            break;
        case 'm':
            parts.minute = value = numeric(2);
            break;
        case 's':
            parts.second = value = numeric(2);
            break;
        case 'S': {
            // The digit count has to come from the cursor, because the number itself loses leading
            // zeros: "05" and "5" both read as 5.
            const qsizetype start = reader.position();
            value = numeric(9);
            if (value) {
                // The fraction's first three digits are the milliseconds.
                fractionMs = *value;
                // Scales the value to three digits: "5" becomes 500, "05" becomes 50, and "123456"
                // is cut to 123.
                for (qsizetype digits = reader.position() - start; digits != 3; digits += digits > 3 ? -1 : 1)
                    fractionMs = digits > 3 ? fractionMs / 10 : fractionMs * 10;
            }
            break;
        }
        case 'Z':
        case 'X':
        case 'x':
        case 'O': {
            offset = reader.offset();
            if (!offset)
                return std::nullopt;
            continue;
        }
        case 'z':
        case 'v':
        case 'V':
            // An abbreviation such as "CET" is only stepped over. It sets no offset, so the wall
            // time is then taken in the zone passed in.
            if (const auto named = reader.offset())
                offset = named;
            else if (!reader.skipLetters())
                return std::nullopt;
            continue;
        // Quarter, week, Y, D, F and A fields end up here: a pattern that holds one can write text
        // but not read it.
        default:
            return std::nullopt;
        }
        if (!value)
            return std::nullopt;
    }
    // Text left over after the last token is a mismatch, not something to ignore.
    if (!reader.atEnd())
        return std::nullopt;

    // Done after the loop because the marker may stand before or after the hour: 3 with PM becomes
    // 15.
    if (pm && parts.hour && *pm)
        *parts.hour += 12;
    parts.era = era;
    // Parts the pattern does not name fall back to 1 January 1970, so "HH:mm" alone gives a time
    // on that day.
    parts.year = parts.year.value_or(1970);
    parts.month = parts.month.value_or(1);
    parts.day = parts.day.value_or(1);
    // The month's range is tested before the day, since the day limit needs a valid month to look
    // up. That limit follows the month and leap years, so 30 February is refused rather than
    // carried into March.
    if (*parts.month < 1 || *parts.month > 12 || *parts.year < 1 || *parts.day < 1
        || *parts.day > QDate(int(*parts.year), int(*parts.month), 1).daysInMonth()
        || parts.minute.value_or(0) > 59 || parts.second.value_or(0) > 59)
        return std::nullopt;
    // In era 1 the year read is also QDate's year. BC dates take the Calendar route below even
    // when the text holds an offset.
    if (offset && era == 1) {
        // A fixed offset needs no zone rules: every wall time exists exactly once.
        const qint64 msOfDay
            = ((parts.hour.value_or(0) * 60 + parts.minute.value_or(0)) * 60 + parts.second.value_or(0))
                * 1000
            + fractionMs;
        // The result keeps the offset from the text rather than being converted to the zone passed
        // in.
        return QDateTime(QDate(int(*parts.year), int(*parts.month), int(*parts.day)),
            QTime::fromMSecsSinceStartOfDay(int(msOfDay)), Qt::OffsetFromUTC, *offset);
    }
    // Calendar takes the fraction in nanoseconds, so 500 ms is handed over as 500,000,000.
    parts.nanosecond = fractionMs * 1'000'000;
    if (offset)
        parts.timeZone = QTimeZone(*offset);
    return Calendar(zone, locale).date(parts);
}

} // namespace Vodoziriru
