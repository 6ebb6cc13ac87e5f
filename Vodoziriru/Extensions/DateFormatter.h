#pragma once

#include "Vodoziriru/Extensions/DatePattern.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace Vodoziriru {

// Writes and reads instants as text: either a fixed date pattern or the
// locale's date and time styles. A new formatter uses the default locale and
// the process's time zone.
class DateFormatter
{
public:
    enum class Style { noStyle, shortStyle, mediumStyle, longStyle, fullStyle };

    DateFormatter();

    // A new formatter with that fixed pattern, taken as it stands (not as a
    // localized template).
    static DateFormatter with(const QString &dateTemplate);

    const QLocale &locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }
    const QTimeZone &timeZone() const { return m_timeZone; }
    // An invalid zone puts the formatter back on the process's time zone.
    void setTimeZone(const QTimeZone &zone);

    // The pattern in use: the one set last, or the locale's for the styles.
    QString dateFormat() const;
    void setDateFormat(const QString &pattern);
    Style dateStyle() const { return m_dateStyle; }
    Style timeStyle() const { return m_timeStyle; }
    // Setting a style replaces the pattern with the locale's for both styles.
    void setDateStyle(Style style);
    void setTimeStyle(Style style);

    QString string(const QDateTime &from) const;
    std::optional<QDateTime> date(const QString &from) const;

private:
    DatePattern pattern() const;

    QLocale m_locale;
    QTimeZone m_timeZone;
    std::optional<DatePattern> m_pattern; // absent while the styles decide
    Style m_dateStyle = Style::noStyle;
    Style m_timeStyle = Style::noStyle;
};

} // namespace Vodoziriru
