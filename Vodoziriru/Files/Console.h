#pragma once

#include <QString>

namespace Vodoziriru {

// Writes one line (the text and a line feed) to standard output, for the
// few operations whose failures are reported there rather than returned.
void printLine(const QString &line);

} // namespace Vodoziriru
