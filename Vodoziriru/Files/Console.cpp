/*
 * Encodes a line as UTF-8 and flushes it at once, so piped output is not held back.
 */
#include "Vodoziriru/Files/Console.h"

#include <cstdio>

namespace Vodoziriru {

void printLine(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace Vodoziriru
