#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace Vodoziriru {

// Internet date-time texts in UTC ("2024-05-01T12:30:05Z", or with
// ".123" milliseconds before the Z). Stateless after construction, so one
// instance may serve any number of threads.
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

    Fraction fraction() const { return m_fraction; }

    // The text of a valid date; an invalid date gives the empty text.
    QString string(const QDateTime &date) const;
    // The same text written to `out`, which has room for maxLength characters;
    // returns its length (0 for an invalid date).
    static constexpr qsizetype maxLength = 32;
    qsizetype write(const QDateTime &date, char *out) const;
    // Reads "Z" or a "+hh:mm"/"-hh:mm" offset; the date returned is in UTC.
    std::optional<QDateTime> date(QStringView text) const;

private:
    Fraction m_fraction;
};

} // namespace Vodoziriru
