#include "Vodoziriru/Files/ByteCountFormatter.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace Vodoziriru {

QString ByteCountFormatter::fileString(qint64 bytes)
{
    if (bytes >= 0)
        return fileString(quint64(bytes));
    // The magnitude of the most negative count does not fit a signed integer.
    return QLatin1Char('-') + fileString(quint64(-(bytes + 1)) + 1);
}

QString ByteCountFormatter::fileString(quint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    if (bytes == 1)
        return QStringLiteral("1 byte");
    if (bytes < 1000)
        return QStringLiteral("%1 bytes").arg(bytes);

    static constexpr std::array units { "KB", "MB", "GB", "TB", "PB", "EB" };
    static constexpr std::array decimals { 0, 1, 2, 2, 2, 2 };
    double value = double(bytes) / 1000.0;
    size_t unit = 0;
    // Move up a unit when rounding would show 1000 or more of this one.
    while (unit + 1 < units.size()) {
        const double scale = decimals[unit] == 0 ? 1.0 : decimals[unit] == 1 ? 10.0 : 100.0;
        if (std::round(value * scale) / scale < 1000.0)
            break;
        value /= 1000.0;
        ++unit;
    }
    QString number = QLocale().toString(value, 'f', decimals[unit]);
    if (decimals[unit] > 0) {
        const QString point = QLocale().decimalPoint();
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(point))
            number.chop(point.size());
    }
    return number + QLatin1Char(' ') + QLatin1String(units[unit]);
}

} // namespace Vodoziriru
