#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace Vodoziriru {

// Formats and parses dates with Unicode date-field patterns ("yyyy-MM-dd'T'
// HH:mm:ss.SSS", "EEEE d MMMM", "h:mm a", "Z"): letters name fields, runs of
// one letter give the width, quoted text is literal. Names come from the
// formatter's locale; the time zone is the process's local one, read at each
// use, unless one is set. Digits are always ASCII.
//
// Parsing is strict: every field and literal must match and the whole text
// must be used. Zone names ("z", "v") are written but not read back.
class DateFormatter
{
public:
    DateFormatter();
    explicit DateFormatter(const QString &dateFormat, const QLocale &locale = QLocale(),
        std::optional<QTimeZone> timeZone = std::nullopt);

    // DateFormatter.with(template:): a new formatter with that fixed format.
    static DateFormatter with(const QString &dateTemplate);

    const QString &dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString &dateFormat);
    const QLocale &locale() const { return m_locale; }
    void setLocale(const QLocale &locale) { m_locale = locale; }
    const std::optional<QTimeZone> &timeZone() const { return m_timeZone; }
    void setTimeZone(std::optional<QTimeZone> timeZone) { m_timeZone = std::move(timeZone); }

    // string(from:)
    QString string(const QDateTime &date) const;
    // date(from:): the instant, in local time, or nothing when the text does
    // not match the format.
    std::optional<QDateTime> date(const QString &text) const;

private:
    struct Token
    {
        char field = 0; // 0: the literal
        int count = 0;
        QString literal;
    };

    QString m_dateFormat;
    std::vector<Token> m_tokens;
    QLocale m_locale;
    std::optional<QTimeZone> m_timeZone;
};

} // namespace Vodoziriru
