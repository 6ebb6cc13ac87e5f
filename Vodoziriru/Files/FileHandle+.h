#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QString>

class QFile;

namespace Vodoziriru {

// Result-returning steps on an open file, each giving the same file back on
// success so that the next step can take it.
Result<QFile *> close_r(QFile *handle);
Result<QFile *> seekToEnd_r(QFile *handle);
Result<QFile *> write_r(QFile *handle, const QByteArray &data);
Result<QFile *> write_r(QFile *handle, const QString &string);

} // namespace Vodoziriru
