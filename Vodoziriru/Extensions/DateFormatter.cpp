/*
 * Formats and parses instants with either an explicit pattern or one derived from a date style and
 * a time style. An explicit pattern wins until a style is set, which discards it. Derived patterns
 * are rebuilt from the locale on each use, and both directions then hand the pattern, locale and
 * time zone to DatePattern.
 */
#include "Vodoziriru/Extensions/DateFormatter.h"

#include <QRegularExpression>

namespace Vodoziriru {

namespace {

using Style = DateFormatter::Style;

// Qt's locales know a short and a long form; the medium and long date forms
// are the long one without the weekday (medium with the month abbreviated),
// the medium time form the long one without the zone.
QString qtDateFormat(const QLocale &locale, Style style)
{
    // Takes the weekday out with its adjoining punctuation, whether it leads or follows: "dddd,
    // MMMM d, yyyy" becomes "MMMM d, yyyy".
    static const QRegularExpression weekday(QStringLiteral("^dddd[,.]?\\s*|[,.]?\\s*dddd"));
    // Matches exactly four letters M, so the medium form turns "MMMM d, yyyy" into "MMM d, yyyy".
    static const QRegularExpression fullMonth(QStringLiteral("(?<!M)MMMM(?!M)"));
    switch (style) {
    case Style::noStyle:
        return {};
    case Style::shortStyle:
        return locale.dateFormat(QLocale::ShortFormat);
    case Style::mediumStyle:
        return locale.dateFormat(QLocale::LongFormat)
            .remove(weekday)
            .replace(fullMonth, QStringLiteral("MMM"));
    case Style::longStyle:
        return locale.dateFormat(QLocale::LongFormat).remove(weekday);
    case Style::fullStyle:
        return locale.dateFormat(QLocale::LongFormat);
    }
    return {};
}

QString qtTimeFormat(const QLocale &locale, Style style)
{
    // Matches the zone letters only as a word of their own, with the space before them: "HH:mm:ss
    // t" becomes "HH:mm:ss".
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    switch (style) {
    case Style::noStyle:
        return {};
    case Style::shortStyle:
        return locale.timeFormat(QLocale::ShortFormat);
    case Style::mediumStyle:
        return locale.timeFormat(QLocale::LongFormat).remove(zone);
    case Style::longStyle:
    case Style::fullStyle:
        return locale.timeFormat(QLocale::LongFormat);
    }
    return {};
}

} // namespace

DateFormatter::DateFormatter()
    : m_timeZone(QTimeZone::systemTimeZone())
{ }

DateFormatter DateFormatter::with(const QString &dateTemplate)
{
    DateFormatter formatter;
    formatter.setDateFormat(dateTemplate);
    return formatter;
}

void DateFormatter::setTimeZone(const QTimeZone &zone)
{
    // An invalid zone is replaced by the system's instead of being stored.
    m_timeZone = zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

QString DateFormatter::dateFormat() const
{
    return pattern().pattern();
}

void DateFormatter::setDateFormat(const QString &pattern)
{
    // The styles are kept, so setting one style later brings the other back into effect as well.
    m_pattern = DatePattern(pattern);
}

void DateFormatter::setDateStyle(Style style)
{
    m_dateStyle = style;
    // Without this reset the explicit pattern would go on hiding the new style.
    m_pattern.reset();
}

void DateFormatter::setTimeStyle(Style style)
{
    m_timeStyle = style;
    m_pattern.reset();
}

DatePattern DateFormatter::pattern() const
{
    if (m_pattern)
        return *m_pattern;
    const QString date = qtDateFormat(m_locale, m_dateStyle);
    const QString time = qtTimeFormat(m_locale, m_timeStyle);
    // The separator appears only when both halves exist, so a date-only or time-only style has no
    // stray comma.
    const QString joined
        = date.isEmpty() || time.isEmpty() ? date + time : date + QStringLiteral(", ") + time;
    return DatePattern::fromQtFormat(joined);
}

QString DateFormatter::string(const QDateTime &from) const
{
    return pattern().format(from, m_locale, m_timeZone);
}

std::optional<QDateTime> DateFormatter::date(const QString &from) const
{
    // The instant comes back in the formatter's zone, whatever offset the text named.
    auto parsed = pattern().parse(from, m_locale, m_timeZone);
    if (parsed)
        parsed = parsed->toTimeZone(m_timeZone);
    return parsed;
}

} // namespace Vodoziriru
