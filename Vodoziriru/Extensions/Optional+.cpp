/*
 * Builds the message for a missing optional; the label "id" and type "int" give "[id] nil for
 * optional value of type <int>".
 */
#include "Vodoziriru/Extensions/Optional+.h"

namespace Vodoziriru::detail {

QString missingValueMessage(const QString &typeName)
{
    return QStringLiteral("nil for optional value of type <") + typeName + QLatin1Char('>');
}

QString missingValueMessage(const QString &label, const QString &typeName)
{
    return QLatin1Char('[') + label + QStringLiteral("] ") + missingValueMessage(typeName);
}

} // namespace Vodoziriru::detail
