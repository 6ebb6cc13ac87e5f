/*
 * Walks the pattern from left to right, taking a quoted section or a run of equal letters at each
 * step and appending its text. Moments are first converted to the formatter's zone and then follow
 * the same path as plain times. With English symbols, "h:mm a" turns 00:05 into "12:05 AM".
 */
#include "Tavelune/Timer/DateFormatter.h"

namespace Tavelune {

DateFormatter::DateFormatter(QString dateFormat, QLocale locale, QTimeZone timeZone)
    : m_dateFormat(std::move(dateFormat))
    , m_locale(std::move(locale))
    , m_timeZone(std::move(timeZone))
    , m_amSymbol(m_locale.amText())
    , m_pmSymbol(m_locale.pmText())
{ }

QString DateFormatter::string(const QDateTime &date) const
{
    return string(date.toTimeZone(m_timeZone).time());
}

QString DateFormatter::string(const QTime &time) const
{
    QString out;
    const qsizetype n = m_dateFormat.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = m_dateFormat.at(i);
        if (c == u'\'') {
            const qsizetype close = m_dateFormat.indexOf(u'\'', i + 1);
            // A quote that is not closed runs to the end of the pattern. Two quotes side by side
            // give one apostrophe.
            const qsizetype end = close < 0 ? n : close;
            if (end == i + 1)
                out += u'\'';
            else
                out += QStringView(m_dateFormat).mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && m_dateFormat.at(i + run) == c)
            ++run;
        // Longer runs count as two letters, so "HHH" prints like "HH".
        const int width = int(std::min<qsizetype>(run, 2));
        switch (c.unicode()) {
        case u'h': {
            const int h = time.hour() % 12;
            out += number(h == 0 ? 12 : h, width);
            break;
        }
        case u'H':
            out += number(time.hour(), width);
            break;
        case u'm':
            out += number(time.minute(), width);
            break;
        case u'a':
            out += time.hour() < 12 ? m_amSymbol : m_pmSymbol;
            break;
        default:
            out += QStringView(m_dateFormat).mid(i, run);
            break;
        }
        i += run;
    }
    return out;
}

QString DateFormatter::number(int value, int width) const
{
    QString text = m_locale.toString(value);
    // The padding uses the locale's own zero, so both digits come from the same script.
    if (width == 2 && value < 10)
        text.prepend(m_locale.zeroDigit());
    return text;
}

} // namespace Tavelune
