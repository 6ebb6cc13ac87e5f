#pragma once

#include <QString>

namespace LoFiPlayerKit {

// Texts that the player splices into the player page or into a page command.

// `text` as a JavaScript string literal, quotes included: safe inside a
// script element too (no raw line or paragraph separator, no "</").
QString jsStringLiteral(const QString &text);

// The shortest decimal text that reads back as `value`, with at least one
// fractional digit: 1.25, 2.0, -10.0. NaN and the infinities as JavaScript
// names them.
QString jsNumberLiteral(double value);

inline QString jsBoolLiteral(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace LoFiPlayerKit
