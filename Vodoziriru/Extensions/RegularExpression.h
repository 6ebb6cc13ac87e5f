#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QRegularExpression>
#include <QStringView>

namespace Vodoziriru {

// The framework's regular expressions: PCRE2 syntax through QRegularExpression,
// with Unicode-aware classes (\w, \d, \b and POSIX classes cover every script),
// case-sensitive, "^" and "$" at the ends of the whole text, "." not matching a
// line break.
QRegularExpression makeRegularExpression(const QString &pattern, bool caseInsensitive = false);

// The error for a pattern that does not compile: domain "QRegularExpression",
// code 2048, the compiler's message as description, and the pattern and the
// offset of the fault under "pattern" and "offset".
Error regularExpressionError(const QRegularExpression &expression);

// The replacement for one match, from a template in which "$n" stands for
// capture group n (as many digits as name an existing group; "$0" is the whole
// match) and a backslash takes the next character literally.
QString expandTemplate(const QRegularExpressionMatch &match, QStringView replacementTemplate);

// The text with every match of the expression replaced by its expanded template.
QString replacingMatches(
    QStringView text, const QRegularExpression &expression, QStringView replacementTemplate);

} // namespace Vodoziriru
