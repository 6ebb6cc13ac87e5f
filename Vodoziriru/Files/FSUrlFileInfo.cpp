/*
 * Each question is answered from the file system at the moment it is asked, through the URL that
 * url() gives, so a subclass that overrides url() redirects them all.
 */
#include "Vodoziriru/Files/FSUrlFileInfo.h"

#include "Vodoziriru/Files/FSurl.h"
#include "Vodoziriru/Files/URL+.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <sys/stat.h>
#include <unistd.h>

namespace Vodoziriru {

FSUrlFileInfo::FSUrlFileInfo(std::shared_ptr<const FSurl> obj)
    : m_obj(std::move(obj))
{ }

const QUrl &FSUrlFileInfo::url() const
{
    return m_obj->url();
}

bool FSUrlFileInfo::isHidden() const
{
    // lstat() looks at the name itself, so a link whose target is missing still counts as an item.
    struct stat st;
    if (!url().isLocalFile() || ::lstat(QFile::encodeName(urlPath(url())).constData(), &st) != 0)
        return false;
    return lastPathComponent(url()).startsWith(QLatin1Char('.'));
}

bool FSUrlFileInfo::isDirectory() const
{
    return Vodoziriru::isDirectory(url());
}

bool FSUrlFileInfo::isExecutable() const
{
    // Folders are never programs here: there are no application bundles.
    const QString path = urlPath(url());
    return !QFileInfo(path).isDir() && ::access(QFile::encodeName(path).constData(), X_OK) == 0;
}

std::optional<IntSize> FSUrlFileInfo::getImgDimensions() const
{
    // The reader gives the size without decoding the picture; a missing file or an unknown format
    // yields an invalid size.
    const QSize size = QImageReader(urlPath(url())).size();
    if (!size.isValid())
        return std::nullopt;
    return IntSize { size.width(), size.height() };
}

} // namespace Vodoziriru
