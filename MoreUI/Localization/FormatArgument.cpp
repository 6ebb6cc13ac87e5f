/*
 * Reads the one stored value in the form a conversion asks for, trying the variant's alternatives
 * in turn. A text asked for a number yields 0 instead of throwing, and bits() builds on integer()
 * for what is not already unsigned.
 */
#include "MoreUI/Localization/FormatArgument.h"

#include <cmath>
#include <limits>

namespace MoreUI {

QString FormatArgument::text(const QLocale &numbers) const
{
    if (const auto *s = std::get_if<QString>(&m_value))
        return *s;
    if (const auto *d = std::get_if<double>(&m_value))
        return numbers.toString(*d, 'g', QLocale::FloatingPointShortest);
    if (const auto *u = std::get_if<quint64>(&m_value))
        return numbers.toString(qulonglong(*u));
    return numbers.toString(qlonglong(std::get<qint64>(m_value)));
}

qint64 FormatArgument::integer() const
{
    if (const auto *i = std::get_if<qint64>(&m_value))
        return *i;
    // Values above the signed range wrap: the largest unsigned value becomes -1.
    if (const auto *u = std::get_if<quint64>(&m_value))
        return qint64(*u);
    // The limit rounds to 2^63 as a double, the first value too large for qint64, so the
    // comparison has to include equality.
    if (const auto *d = std::get_if<double>(&m_value)) {
        // Out of range and not-a-number values have no integer: casting them is undefined.
        constexpr double limit = 9223372036854775807.0;
        if (std::isnan(*d))
            return 0;
        if (*d >= limit)
            return std::numeric_limits<qint64>::max();
        if (*d <= -limit)
            return std::numeric_limits<qint64>::min();
        return qint64(*d);
    }
    return 0;
}

quint64 FormatArgument::bits() const
{
    // Read directly, since integer() would clamp a large double but must not touch an unsigned
    // value.
    if (const auto *u = std::get_if<quint64>(&m_value))
        return *u;
    return quint64(integer());
}

double FormatArgument::floating() const
{
    if (const auto *d = std::get_if<double>(&m_value))
        return *d;
    if (const auto *u = std::get_if<quint64>(&m_value))
        return double(*u);
    if (const auto *i = std::get_if<qint64>(&m_value))
        return double(*i);
    return 0;
}

} // namespace MoreUI
