/*
 * Writes dates as JSON strings through one shared formatter and a stack buffer, so an invalid date
 * becomes an empty string.
 */
#include "Vodoziriru/Extensions/JavaScriptISO8601DateFormatter.h"

namespace Vodoziriru {

const ISO8601DateFormatter &JavaScriptISO8601DateFormatter::formatter()
{
    static const ISO8601DateFormatter shared(ISO8601DateFormatter::Fraction::milliseconds);
    return shared;
}

QJsonValue JavaScriptISO8601DateFormatter::encode(const QDateTime &date)
{
    char text[ISO8601DateFormatter::maxLength];
    return QJsonValue(QLatin1StringView(text, formatter().write(date, text)));
}

} // namespace Vodoziriru
