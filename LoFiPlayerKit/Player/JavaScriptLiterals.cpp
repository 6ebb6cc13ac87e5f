/*
 * Turns C++ strings and numbers into JavaScript source text, leaving the string escaping to Qt's
 * JSON writer.
 */
#include "LoFiPlayerKit/Player/JavaScriptLiterals.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace LoFiPlayerKit {

QString jsStringLiteral(const QString &text)
{
    // A one-element array is the way to have the JSON writer encode a bare string.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    // An empty text still gives the four bytes [""], so a shorter result is not the expected
    // array.
    if (array.size() < 4 || !array.startsWith("[\"") || !array.endsWith("\"]"))
        return QStringLiteral("\"\"");
    QString literal = QString::fromUtf8(array.mid(1, array.size() - 2));
    // These follow the JSON step, which would otherwise double their backslashes.
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    literal.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return literal;
}

QString jsNumberLiteral(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // The 'f' format avoids exponents; 2 comes out as "2" and gets its ".0" below.
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace LoFiPlayerKit
