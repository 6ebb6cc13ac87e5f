#pragma once

#include <QDateTime>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

namespace Vodoziriru {

// Internet date-time texts ("2024-05-01T12:30:05Z", or with ".123"
// milliseconds before the Z). Written in UTC unless a time zone is given, then
// as that zone's wall time with its offset ("2024-05-01T14:30:05+02:00", "Z"
// for a zero offset). Stateless after construction, so one instance may serve
// any number of threads.
class ISO8601DateFormatter
{
public:
    enum class Fraction {
        none, // whole seconds; writing truncates, reading rejects a fraction
        milliseconds, // three digits written; reading requires a fraction of 1 to 9 digits
    };

    explicit ISO8601DateFormatter(Fraction fraction = Fraction::none)
        : m_fraction(fraction)
    { }
    ISO8601DateFormatter(Fraction fraction, QTimeZone timeZone)
        : m_fraction(fraction)
        , m_timeZone(std::move(timeZone))
        , m_utc(!m_timeZone.isValid() || m_timeZone == QTimeZone::utc())
    { }

    Fraction fraction() const { return m_fraction; }
    QTimeZone timeZone() const { return m_utc ? QTimeZone::utc() : m_timeZone; }

    // The text of a valid date; an invalid date gives the empty text.
    QString string(const QDateTime &date) const;
    // The same text written to `out`, which has room for maxLength characters;
    // returns its length (0 for an invalid date).
    static constexpr qsizetype maxLength = 32;
    qsizetype write(const QDateTime &date, char *out) const;
    // Reads "Z" or a "+hh:mm"/"-hh:mm" offset; the date returned is in UTC.
    std::optional<QDateTime> date(QStringView text) const;
    std::optional<QDateTime> date(QLatin1StringView text) const;

private:
    Fraction m_fraction;
    QTimeZone m_timeZone;
    bool m_utc = true;
};

} // namespace Vodoziriru
