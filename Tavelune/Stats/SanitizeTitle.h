#pragma once

#include <QString>

namespace Tavelune {

// The title without control, format and line-break characters and without the
// invisible and bidirectional marks that could disguise it. The joiners U+200C
// and U+200D stay so that joined emoji and scripts that need them survive.
QString sanitizeTitle(const QString &title);

// Whether a scalar is one that sanitizeTitle removes.
bool isRemovedFromTitles(char32_t scalar);

} // namespace Tavelune
