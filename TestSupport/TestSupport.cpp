/*
 * Joins a file name onto a fixtures root taken as UTF-8.
 */
#include "TestSupport/TestSupport.h"

#include <QDir>

namespace TestSupport {

QString fixture(const char *fixturesRoot, const QString &name)
{
    return QDir(QString::fromUtf8(fixturesRoot)).filePath(name);
}

} // namespace TestSupport
