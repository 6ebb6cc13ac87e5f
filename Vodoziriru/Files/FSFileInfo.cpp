/*
 * Answers questions about one file from its path, which it reads through a shared FSstr. Nothing
 * is cached here: each call looks again, so two answers may differ if the file changes in between.
 * Dates and size go through one attribute lookup that checks the stored type, and a missing file
 * or value gives nothing instead of a default. Pictures fall back step by step, from thumbnail to
 * themed icon to a smaller icon.
 */
#include "Vodoziriru/Files/FSFileInfo.h"

#include "Vodoziriru/Files/ByteCountFormatter.h"
#include "Vodoziriru/Files/FSUrlFileInfo.h"
#include "Vodoziriru/Files/FSstr.h"
#include "Vodoziriru/Files/FSurl.h"
#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/Files/URL+Thumbnails.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

#include <sys/stat.h>
#include <unistd.h>

namespace Vodoziriru {

FSFileInfo::FSFileInfo(std::shared_ptr<const FSstr> obj)
    : m_obj(std::move(obj))
{ }

const QString &FSFileInfo::path() const
{
    return m_obj->path();
}

QString FSFileInfo::name() const
{
    // Skipping empty pieces ignores a trailing slash: "/home/docs/" gives "docs". The root "/" has
    // no pieces and gets the fallback text.
    const QStringList pieces = path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QStringLiteral("failedToGetName") : pieces.last();
}

bool FSFileInfo::isDirectory() const
{
    return QFileInfo(path()).isDir();
}

bool FSFileInfo::isExecutable() const
{
    return FSUrlFileInfo(std::make_shared<FSurl>(fileUrl(path()))).isExecutable();
}

bool FSFileInfo::isPackage() const
{
    // No folder is shown as a single document on this desktop.
    return path().endsWith(QLatin1String(".localized"));
}

std::optional<QMimeType> FSFileInfo::mimeType() const
{
    const QStringList pieces = path().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    // Only the last extension counts and the file is not opened: "/a/b.tar.gz" is looked up as
    // "file.gz".
    return QMimeDatabase().mimeTypeForFile(
        QStringLiteral("file.") + pieces.last(), QMimeDatabase::MatchExtension);
}

std::optional<QDateTime> FSFileInfo::addedToFSDate() const
{
    const QVariant added = getAttributes().value(QStringLiteral("kMDItemDateAdded"));
    if (added.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return added.toDateTime();
}

QVariantMap FSFileInfo::getAttributes() const
{
    return {};
}

std::optional<QDateTime> FSFileInfo::lastUseDate() const
{
    struct stat st;
    if (::stat(QFile::encodeName(path()).constData(), &st) != 0)
        return std::nullopt;
    // The later of access and modification, because many mounts update access times rarely or not
    // at all. Read at 100 and written at 250 gives 250.
    const qint64 seconds = std::max<qint64>(st.st_atim.tv_sec, st.st_mtim.tv_sec);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

std::optional<QVariant> FSFileInfo::attribute(const char *key) const
{
    const auto all = attributes(fileUrl(path()));
    if (!all)
        return std::nullopt;
    // Nothing means either that the attributes could not be read or that this key is absent;
    // callers cannot tell the two apart.
    const auto it = all->constFind(QString::fromLatin1(key));
    if (it == all->cend())
        return std::nullopt;
    return *it;
}

std::optional<QDateTime> FSFileInfo::creationDate() const
{
    const auto value = attribute(FileAttributeKey::creationDate);
    if (!value || value->typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return value->toDateTime();
}

std::optional<QDateTime> FSFileInfo::modificationDate() const
{
    const auto value = attribute(FileAttributeKey::modificationDate);
    if (!value || value->typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return value->toDateTime();
}

std::optional<quint64> FSFileInfo::fileSizeBytes() const
{
    const auto value = attribute(FileAttributeKey::size);
    // The type must match exactly: a size stored as a signed number would be treated as missing,
    // not converted.
    if (!value || value->typeId() != QMetaType::ULongLong)
        return std::nullopt;
    return value->toULongLong();
}

std::optional<QString> FSFileInfo::fileSizeString() const
{
    if (isDirectory())
        return std::nullopt;
    const auto bytes = fileSizeBytes();
    if (!bytes)
        return std::nullopt;
    // The separator is included so the text can follow a file name directly: 1500000 bytes give "
    // - 1.5 MB" where the decimal mark is a point.
    return QStringLiteral(" - ") + ByteCountFormatter::fileString(*bytes);
}

bool FSFileInfo::isHidden() const
{
    return FSUrlFileInfo(std::make_shared<FSurl>(fileUrl(path()))).isHidden();
}

QIcon FSFileInfo::icon() const
{
    // Unlike mimeType(), this may also look at the file's content when the name does not settle
    // the type.
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(path());
    // The generic icon is used when the theme lacks the specific one; the result is a null icon if
    // it has neither.
    return QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName()));
}

QImage FSFileInfo::hiresIcon(int size) const
{
    const QIcon themed = icon();
    const QImage sized = themed.pixmap(QSize(size, size)).toImage();
    if (!sized.isNull())
        return sized;
    // Reached when the theme gave no picture at the wanted size; the result may be smaller than
    // asked for, or null.
    return themed.pixmap(themed.actualSize(QSize(32, 32))).toImage();
}

QImage FSFileInfo::hiresThumbnail(int size) const
{
    // The size bounds a square box. Files without a thumbnail show their type's icon instead.
    if (auto picture = getImgThumbnailSync(fileUrl(path()), QSize(size, size)))
        return std::move(*picture);
    return hiresIcon(size);
}

} // namespace Vodoziriru
