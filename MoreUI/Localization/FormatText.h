#pragma once

#include "MoreUI/Localization/FormatArgument.h"

#include <QList>
#include <QLocale>
#include <QString>

namespace MoreUI {

// Substitutes printf-style arguments into a format text, in one pass: argument
// texts are copied as they are and never read as formats. A conversion whose
// argument is missing stays as written; nothing past the given arguments is
// read. Numbers follow `numbers` (QLocale::c() gives the plain form), without
// group separators.
QString formatText(const QString &format, const QList<FormatArgument> &arguments, const QLocale &numbers);

} // namespace MoreUI
