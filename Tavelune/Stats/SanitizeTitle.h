#pragma once

#include <QString>

namespace Tavelune {

// The title without control, format and line-break characters and without the
// invisible and bidirectional marks that could disguise it. The joiners U+200C
// and U+200D stay so that joined emoji and scripts that need them survive.
QString sanitizeTitle(const QString &title);

// The title of a project as it is kept: sanitized, trimmed of white space and
// line breaks, cut to its first 80 user-perceived characters and trimmed again.
// May be empty.
QString cleanTitle(const QString &title);

// Whether a scalar is one that sanitizeTitle removes.
bool isRemovedFromTitles(char32_t scalar);

} // namespace Tavelune
