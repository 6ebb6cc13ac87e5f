/*
 * Asks access() about the local path behind a URL, so an answer holds only for the moment of the
 * call.
 */
#include "Vodoziriru/Crypto/URL+SandboxAccess.h"

#include <QFile>

#include <unistd.h>

namespace Vodoziriru {

namespace {

bool accessible(const QUrl &url, int mode)
{
    // A URL of another scheme, such as https, has no local path to test.
    if (!url.isLocalFile())
        return false;
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    return !path.isEmpty() && ::access(path.constData(), mode) == 0;
}

} // namespace

bool isSandboxAccessible(const QUrl &url)
{
    return accessible(url, R_OK);
}

bool isSandboxAccessibleWrite(const QUrl &url)
{
    return accessible(url, W_OK);
}

bool isSandboxAccessibleLegacy(const QUrl &url)
{
    return isSandboxAccessible(url);
}

bool isSandboxAccessibleWriteLegacy(const QUrl &url)
{
    return isSandboxAccessibleWrite(url);
}

} // namespace Vodoziriru
