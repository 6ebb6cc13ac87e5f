#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace Tavelune {

// The string-table key naming each palette colour, by its "#RRGGBB" text.
const QHash<QString, QString> &projectColorNameKeys();

// The spoken name of a project colour: the palette colour's name in any
// letter case; a readable colour outside the palette or an unreadable text is
// given back as it came; no colour gives the empty text.
QString projectColorName(const std::optional<QString> &hex);

} // namespace Tavelune
