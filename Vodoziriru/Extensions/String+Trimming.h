#pragma once

#include "Vodoziriru/Extensions/Character.h"

#include <QString>
#include <QStringView>

#include <vector>

// Trimming characters from the ends of a text. A character is trimmed when it
// equals (under canonical equivalence) a member of the list, so CR LF, one
// character, is only trimmed by a list that holds CR LF itself.
namespace Vodoziriru {

// Every white-space and line-break scalar, each as a one-scalar character, in
// code-point order; built once, on first use.
const std::vector<Character> &whitespaceChars();

QString trimStart(QStringView text, const std::vector<Character> &characters);
QString trimEnd(QStringView text, const std::vector<Character> &characters);
QString trim(QStringView text, const std::vector<Character> &characters);

QString trimStart(QStringView text, const Character &character);
QString trimEnd(QStringView text, const Character &character);
QString trim(QStringView text, const Character &character);

} // namespace Vodoziriru
