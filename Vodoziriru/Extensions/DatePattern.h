#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace Vodoziriru {

// A Unicode (UTS #35) date pattern such as "yyyy-MM-dd'T'HH:mm:ss.SSSZ",
// split once into fields and literal text, then used to write instants and to
// read them back. Letters are pattern fields, text between single quotes is
// literal and '' is one quote; other characters stand for themselves.
//
// Writing supports the era, year (y, Y, u), quarter, month (M, L), week (w, W),
// day (d, D, F), weekday (E, e, c), period (a), hour (h, H, K, k), minute,
// second, fraction (S), milliseconds in day (A) and zone (z, Z, O, v, V, X, x)
// fields; names come from the locale, digits are ASCII. Reading accepts the
// numeric fields, month and weekday names, the period, the era and zone
// offsets; the whole text must match, and out-of-range values are refused.
class DatePattern
{
public:
    explicit DatePattern(const QString &pattern);

    // The pattern for a Qt date-time format string (as QLocale hands them out).
    static DatePattern fromQtFormat(const QString &qtFormat);

    const QString &pattern() const { return m_pattern; }

    QString format(const QDateTime &date, const QLocale &locale, const QTimeZone &zone) const;
    // The instant the text names; wall times without an offset in the text are
    // taken in the zone. Absent when the text does not match the pattern.
    std::optional<QDateTime> parse(const QString &text, const QLocale &locale, const QTimeZone &zone) const;

private:
    struct Token
    {
        QChar letter; // null for literal text
        int count = 0;
        QString literal;
    };

    QString m_pattern;
    std::vector<Token> m_tokens;
};

} // namespace Vodoziriru
