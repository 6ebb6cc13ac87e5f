#pragma once

#include "Vodoziriru/Extensions/CharacterSet.h"
#include "Vodoziriru/Extensions/StringCompareOptions.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Changing the case of a text's first letter, keeping or dropping scalars by
// character set, and replacing parts of a text.
namespace Vodoziriru {

// The first character upper-cased (possibly into several), the rest unchanged.
QString capitalizingFirstLetter(QStringView text);
void capitalizeFirstLetter(QString &text);
// The first character upper-cased, then the lower-cased text without its first
// character.
QString capitalizingFirstLetterOnly(QStringView text);
void capitalizeFirstLetterOnly(QString &text);

// The scalars of the text that belong to the set, in order.
QString filterContains(QStringView text, const CharacterSet &contains);
// The scalars of the text that do not belong to the set, in order.
QString filterNotContains(QStringView text, const CharacterSet &notContains);

// Every occurrence of `from` replaced by `to`, compared unit by unit; an empty
// `from` changes nothing.
QString replacing(QStringView text, QStringView from, QStringView to);
// Every match of the regular expression replaced by the template ("$1" for a
// group, a backslash for a literal character); an invalid expression changes
// nothing.
QString replace(QStringView text, const QString &of, QStringView to);
// Every occurrence of every member replaced by `to`, longest members first
// (members of equal length in their order), each pass working on the result of
// the one before.
QString replacingAllOf(
    QStringView text, const QStringList &allOf, QStringView to, StringCompareOptions options = {});
// Each character that occurs in the symbol text replaced by `to`.
QString replacingAllSymbolsIn(QStringView text, QStringView allSymbolsIn, QStringView to);

} // namespace Vodoziriru
