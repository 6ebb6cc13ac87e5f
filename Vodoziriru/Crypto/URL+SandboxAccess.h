#pragma once

#include <QUrl>

namespace Vodoziriru {

// Whether this process may read or write the URL's path (POSIX access()); a
// missing item is neither. The legacy names answer the same.
bool isSandboxAccessible(const QUrl &url);
bool isSandboxAccessibleWrite(const QUrl &url);
bool isSandboxAccessibleLegacy(const QUrl &url);
bool isSandboxAccessibleWriteLegacy(const QUrl &url);

} // namespace Vodoziriru
