#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace Vodoziriru {

// Regular-expression searches over the whole text (see RegularExpression.h for
// the syntax), e-mail address checks and dotted version comparisons. Patterns
// are compiled on every call. A match "converts" when both of its ends fall on
// character boundaries.

// Every match of the expression in the whole text, in order.
QList<QRegularExpressionMatch> matches(const QRegularExpression &expression, QStringView text);

// The text of every converting match; empty for an invalid pattern.
QStringList arrayOfMatchesFor(QStringView text, const QString &regex);
// Whether the first converting match is the whole text.
bool isMatchToRegex(QStringView text, const QString &regex);
// The converting matches as views into the text; empty for an invalid pattern.
QList<QStringView> regex(QStringView text, const QString &pattern);
QList<QStringView> regex(QString &&, const QString &) = delete;

// The first match: no value for an invalid pattern or no match, the empty text
// when the match does not convert.
std::optional<QString> extractRegExp(QStringView text, const QString &pattern);
// The first match, or the compiler's error for an invalid pattern, or the
// framework error "can't find first match for RegExt: <pattern>".
Result<QString> extract(QStringView text, const QString &regExp);
// Every match (the empty text for one that does not convert), or the
// compiler's error for an invalid pattern.
Result<QStringList> extractAll(QStringView text, const QString &regExp);

// Whether the whole text looks like an e-mail address: an ASCII local part of
// 1 to 32 characters, "@", one to five dot-terminated labels and a final label
// of 2 to 8 letters.
bool isEmail(QStringView text);

// Dotted version texts ("1.4.10"): the shorter one is padded with ".0" pieces,
// then both compare as texts whose digit runs compare by value, so "1.0" equals
// "1.0.0" and "1.10" is above "1.9".
bool isVersionEqualTo(QStringView version, QStringView other);
bool isVersionGreaterThan(QStringView version, QStringView other);
bool isVersionGreaterThanOrEqualTo(QStringView version, QStringView other);
bool isVersionLessThan(QStringView version, QStringView other);
bool isVersionLessThanOrEqualTo(QStringView version, QStringView other);

// Orders two texts character by character, except that runs of decimal digits
// compare by their numeric value: negative, 0 or positive.
int compareNumerically(QStringView a, QStringView b);

} // namespace Vodoziriru
