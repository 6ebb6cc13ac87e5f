#include "Vodoziriru/Extensions/DateFormatter.h"

#include <QStringList>

#include <cstdlib>

namespace Vodoziriru {

namespace {

bool isPatternLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

QString padded(qint64 value, int width)
{
    const QString digits = QString::number(std::llabs(value)).rightJustified(width, u'0');
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

// "+HH", "+HHMM" or "+HH:MM", with seconds only when the offset has them and
// the form allows it.
QString offsetText(int offsetSeconds, bool colon, bool minutesAlways, bool secondsAllowed)
{
    const int magnitude = std::abs(offsetSeconds);
    QString text = (offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) + padded(magnitude / 3600, 2);
    const int minutes = magnitude / 60 % 60;
    const int seconds = magnitude % 60;
    if (minutesAlways || minutes != 0 || (secondsAllowed && seconds != 0))
        text += (colon ? QStringLiteral(":") : QString()) + padded(minutes, 2);
    if (secondsAllowed && seconds != 0)
        text += (colon ? QStringLiteral(":") : QString()) + padded(seconds, 2);
    return text;
}

QString gmtText(int offsetSeconds, bool longForm)
{
    if (offsetSeconds == 0)
        return QStringLiteral("GMT");
    if (longForm)
        return QStringLiteral("GMT") + offsetText(offsetSeconds, true, true, false);
    const int magnitude = std::abs(offsetSeconds);
    QString text = QStringLiteral("GMT") + (offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QString::number(magnitude / 3600);
    if (magnitude / 60 % 60 != 0)
        text += QLatin1Char(':') + padded(magnitude / 60 % 60, 2);
    return text;
}

QLocale::FormatType nameFormat(int count)
{
    if (count == 4)
        return QLocale::LongFormat;
    if (count == 5)
        return QLocale::NarrowFormat;
    return QLocale::ShortFormat;
}

// Day of the week counted from the locale's first day, 1-based.
int localWeekday(const QDate &date, const QLocale &locale)
{
    return (date.dayOfWeek() - int(locale.firstDayOfWeek()) + 7) % 7 + 1;
}

bool isNumericField(char field, int count)
{
    switch (field) {
    case 'y':
    case 'Y':
    case 'd':
    case 'D':
    case 'h':
    case 'H':
    case 'k':
    case 'K':
    case 'm':
    case 's':
    case 'S':
        return true;
    case 'M':
    case 'L':
        return count <= 2;
    default:
        return false;
    }
}

// Reads what is left of a text field by field.
class Scanner
{
public:
    explicit Scanner(QStringView text)
        : m_text(text)
    { }

    bool atEnd() const { return m_pos >= m_text.size(); }

    bool literal(QStringView expected)
    {
        if (!m_text.sliced(m_pos).startsWith(expected))
            return false;
        m_pos += expected.size();
        return true;
    }

    // Exactly `width` digits when width > 0, else one digit or more.
    std::optional<std::pair<qint64, int>> digits(int width)
    {
        qsizetype end = m_pos;
        const qsizetype limit = width > 0 ? std::min(m_text.size(), m_pos + width) : m_text.size();
        while (end < limit && end - m_pos < 18 && m_text[end].isDigit() && m_text[end].unicode() < 128)
            ++end;
        const int count = int(end - m_pos);
        if (count == 0 || (width > 0 && count != width))
            return std::nullopt;
        const qint64 value = m_text.sliced(m_pos, count).toLongLong();
        m_pos = end;
        return std::pair { value, count };
    }

    // The index of the longest candidate that the text continues with.
    std::optional<int> oneOf(const QStringList &candidates)
    {
        int best = -1;
        qsizetype bestLength = 0;
        const QStringView rest = m_text.sliced(m_pos);
        for (int i = 0; i < candidates.size(); ++i) {
            const QString &candidate = candidates[i];
            if (!candidate.isEmpty() && candidate.size() > bestLength
                && rest.startsWith(candidate, Qt::CaseInsensitive)) {
                best = i;
                bestLength = candidate.size();
            }
        }
        if (best < 0)
            return std::nullopt;
        m_pos += bestLength;
        return best;
    }

    // "Z", "GMT", or a sign, hours and optional minutes with or without a colon.
    std::optional<int> offset()
    {
        if (literal(u"Z"))
            return 0;
        const bool gmt = literal(u"GMT") || literal(u"UTC");
        if (atEnd() || (m_text[m_pos] != u'+' && m_text[m_pos] != u'-'))
            return gmt ? std::optional<int>(0) : std::nullopt;
        const int sign = m_text[m_pos] == u'-' ? -1 : 1;
        ++m_pos;
        const qsizetype start = m_pos;
        auto hours = digits(0);
        if (!hours)
            return std::nullopt;
        qint64 h = hours->first;
        qint64 m = 0;
        if (hours->second == 4 || hours->second == 3) {
            h = hours->first / 100;
            m = hours->first % 100;
        } else if (hours->second > 2) {
            return std::nullopt;
        } else if (literal(u":")) {
            auto minutes = digits(2);
            if (!minutes)
                return std::nullopt;
            m = minutes->first;
        }
        if (h > 18 || m > 59 || m_pos == start)
            return std::nullopt;
        return sign * int(h * 3600 + m * 60);
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

QStringList monthNames(const QLocale &locale, QLocale::FormatType format, bool standalone)
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << (standalone ? locale.standaloneMonthName(month, format) : locale.monthName(month, format));
    return names;
}

QStringList dayNames(const QLocale &locale, QLocale::FormatType format)
{
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names << locale.dayName(day, format);
    return names;
}

} // namespace

DateFormatter::DateFormatter() = default;

DateFormatter::DateFormatter(
    const QString &dateFormat, const QLocale &locale, std::optional<QTimeZone> timeZone)
    : m_locale(locale)
    , m_timeZone(std::move(timeZone))
{
    setDateFormat(dateFormat);
}

DateFormatter DateFormatter::with(const QString &dateTemplate)
{
    return DateFormatter(dateTemplate);
}

void DateFormatter::setDateFormat(const QString &dateFormat)
{
    m_dateFormat = dateFormat;
    m_tokens.clear();
    const qsizetype n = dateFormat.size();
    auto appendLiteral = [this](const QString &text) {
        if (!m_tokens.empty() && m_tokens.back().field == 0)
            m_tokens.back().literal += text;
        else
            m_tokens.push_back({ 0, 0, text });
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = dateFormat[i];
        if (c == u'\'') {
            if (i + 1 < n && dateFormat[i + 1] == u'\'') {
                appendLiteral(QStringLiteral("'"));
                i += 2;
                continue;
            }
            QString quoted;
            ++i;
            while (i < n) {
                if (dateFormat[i] == u'\'') {
                    if (i + 1 < n && dateFormat[i + 1] == u'\'') {
                        quoted += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                quoted += dateFormat[i++];
            }
            appendLiteral(quoted);
        } else if (isPatternLetter(c)) {
            qsizetype end = i;
            while (end < n && dateFormat[end] == c)
                ++end;
            m_tokens.push_back({ char(c.toLatin1()), int(end - i), {} });
            i = end;
        } else {
            appendLiteral(QString(c));
            ++i;
        }
    }
}

QString DateFormatter::string(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    const QDateTime zoned = m_timeZone ? date.toTimeZone(*m_timeZone) : date.toLocalTime();
    const QDate day = zoned.date();
    const QTime time = zoned.time();
    const int offset = zoned.offsetFromUtc();
    QString out;
    for (const Token &token : m_tokens) {
        const int n = token.count;
        switch (token.field) {
        case 0:
            out += token.literal;
            break;
        case 'G':
            out += day.year() > 0 ? (n == 4 ? QStringLiteral("Anno Domini") : QStringLiteral("AD"))
                                  : (n == 4 ? QStringLiteral("Before Christ") : QStringLiteral("BC"));
            break;
        case 'y':
        case 'Y': {
            int year = day.year();
            if (token.field == 'Y')
                day.weekNumber(&year);
            const int eraYear = year > 0 ? year : -year;
            out += n == 2 ? padded(eraYear % 100, 2) : padded(eraYear, n);
            break;
        }
        case 'Q':
        case 'q': {
            const int quarter = (day.month() - 1) / 3 + 1;
            if (n <= 2)
                out += padded(quarter, n);
            else if (n == 3)
                out += QStringLiteral("Q%1").arg(quarter);
            else
                out += QStringList { QStringLiteral("1st quarter"), QStringLiteral("2nd quarter"),
                    QStringLiteral("3rd quarter"), QStringLiteral("4th quarter") }[quarter - 1];
            break;
        }
        case 'M':
        case 'L':
            if (n <= 2)
                out += padded(day.month(), n);
            else if (token.field == 'L')
                out += m_locale.standaloneMonthName(day.month(), nameFormat(n));
            else
                out += m_locale.monthName(day.month(), nameFormat(n));
            break;
        case 'w':
            out += padded(day.weekNumber(), n);
            break;
        case 'd':
            out += padded(day.day(), n);
            break;
        case 'D':
            out += padded(day.dayOfYear(), n);
            break;
        case 'e':
        case 'c':
            if (n <= 2) {
                out += padded(localWeekday(day, m_locale), n);
                break;
            }
            [[fallthrough]];
        case 'E':
            out += token.field == 'c' ? m_locale.standaloneDayName(day.dayOfWeek(), nameFormat(n))
                                      : m_locale.dayName(day.dayOfWeek(), nameFormat(n));
            break;
        case 'a':
            out += time.hour() < 12 ? m_locale.amText() : m_locale.pmText();
            break;
        case 'h':
            out += padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, n);
            break;
        case 'H':
            out += padded(time.hour(), n);
            break;
        case 'K':
            out += padded(time.hour() % 12, n);
            break;
        case 'k':
            out += padded(time.hour() == 0 ? 24 : time.hour(), n);
            break;
        case 'm':
            out += padded(time.minute(), n);
            break;
        case 's':
            out += padded(time.second(), n);
            break;
        case 'S': {
            const QString fraction = padded(time.msec(), 3);
            out += n <= 3 ? fraction.left(n) : fraction + QString(n - 3, u'0');
            break;
        }
        case 'A':
            out += padded(time.msecsSinceStartOfDay(), n);
            break;
        case 'z':
            if (n <= 3) {
                out += zoned.timeZoneAbbreviation();
            } else {
                const QTimeZone zone = m_timeZone ? *m_timeZone : QTimeZone::systemTimeZone();
                out += zone.displayName(zoned, QTimeZone::LongName, m_locale);
            }
            break;
        case 'Z':
            if (n <= 3)
                out += offsetText(offset, false, true, false);
            else if (n == 4)
                out += gmtText(offset, true);
            else
                out += offset == 0 ? QStringLiteral("Z") : offsetText(offset, true, true, true);
            break;
        case 'O':
            out += gmtText(offset, n >= 4);
            break;
        case 'X':
        case 'x':
            if (token.field == 'X' && offset == 0)
                out += QStringLiteral("Z");
            else
                out += offsetText(offset, n == 3 || n == 5, n != 1, n >= 4);
            break;
        case 'v':
        case 'V':
            out += QString::fromLatin1((m_timeZone ? *m_timeZone : QTimeZone::systemTimeZone()).id());
            break;
        default:
            break;
        }
    }
    return out;
}

std::optional<QDateTime> DateFormatter::date(const QString &text) const
{
    Scanner scan(text);
    qint64 year = 1970;
    int month = 1, dayOfMonth = 1, hour = 0, minute = 0, second = 0, msec = 0;
    bool beforeChrist = false;
    std::optional<bool> pm;
    std::optional<int> offset;
    bool twoDigitYear = false;

    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const Token &token = m_tokens[i];
        const int n = token.count;
        const bool abutting
            = i + 1 < m_tokens.size() && isNumericField(m_tokens[i + 1].field, m_tokens[i + 1].count);
        const int width = abutting ? n : 0;
        auto number = [&](int exactWidth) { return scan.digits(exactWidth); };
        switch (token.field) {
        case 0:
            if (!scan.literal(token.literal))
                return std::nullopt;
            break;
        case 'G': {
            const auto era = scan.oneOf({ QStringLiteral("AD"), QStringLiteral("BC"),
                QStringLiteral("Anno Domini"), QStringLiteral("Before Christ") });
            if (!era)
                return std::nullopt;
            beforeChrist = *era % 2 == 1;
            break;
        }
        case 'y':
        case 'Y': {
            const auto value = number(n == 2 ? 2 : width);
            if (!value)
                return std::nullopt;
            year = value->first;
            twoDigitYear = n == 2;
            break;
        }
        case 'M':
        case 'L':
            if (n <= 2) {
                const auto value = number(width);
                if (!value)
                    return std::nullopt;
                month = int(value->first);
            } else {
                const bool standalone = token.field == 'L';
                QStringList names = monthNames(m_locale, QLocale::LongFormat, standalone);
                names += monthNames(m_locale, QLocale::ShortFormat, standalone);
                const auto index = scan.oneOf(names);
                if (!index)
                    return std::nullopt;
                month = *index % 12 + 1;
            }
            break;
        case 'd': {
            const auto value = number(width);
            if (!value)
                return std::nullopt;
            dayOfMonth = int(value->first);
            break;
        }
        case 'E': {
            QStringList names = dayNames(m_locale, QLocale::LongFormat);
            names += dayNames(m_locale, QLocale::ShortFormat);
            if (!scan.oneOf(names))
                return std::nullopt;
            break;
        }
        case 'a': {
            const auto index = scan.oneOf({ m_locale.amText(), m_locale.pmText() });
            if (!index)
                return std::nullopt;
            pm = *index == 1;
            break;
        }
        case 'h':
        case 'H':
        case 'K':
        case 'k': {
            const auto value = number(width);
            if (!value)
                return std::nullopt;
            hour = int(value->first);
            if ((token.field == 'h' && (hour < 1 || hour > 12)) || (token.field == 'K' && hour > 11)
                || (token.field == 'k' && (hour < 1 || hour > 24)))
                return std::nullopt;
            if (token.field == 'h')
                hour %= 12;
            if (token.field == 'k')
                hour %= 24;
            break;
        }
        case 'm':
        case 's': {
            const auto value = number(width);
            if (!value)
                return std::nullopt;
            (token.field == 'm' ? minute : second) = int(value->first);
            break;
        }
        case 'S': {
            const auto value = number(width);
            if (!value)
                return std::nullopt;
            qint64 fraction = value->first;
            for (int digits = value->second; digits > 3; --digits)
                fraction /= 10;
            for (int digits = value->second; digits < 3; ++digits)
                fraction *= 10;
            msec = int(fraction);
            break;
        }
        case 'Z':
        case 'X':
        case 'x':
        case 'O':
            offset = scan.offset();
            if (!offset)
                return std::nullopt;
            break;
        default:
            return std::nullopt;
        }
    }
    if (!scan.atEnd())
        return std::nullopt;

    if (twoDigitYear) {
        // Two-digit years fall within the 80 years before and 20 after now.
        const int start = QDate::currentDate().year() - 80;
        year += start - start % 100;
        if (year < start)
            year += 100;
    }
    if (beforeChrist)
        year = -year;
    if (pm) {
        if (hour > 12)
            return std::nullopt;
        hour = hour % 12 + (*pm ? 12 : 0);
    }
    if (year == 0 || year > 9999999 || year < -9999999)
        return std::nullopt;
    const QDate day(int(year), month, dayOfMonth);
    const QTime time(hour, minute, second, msec);
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    QDateTime result;
    if (offset)
        result = QDateTime(day, time, Qt::OffsetFromUTC, *offset);
    else if (m_timeZone)
        result = QDateTime(day, time, *m_timeZone);
    else
        result = QDateTime(day, time);
    if (!result.isValid())
        return std::nullopt;
    return result.toLocalTime();
}

} // namespace Vodoziriru
