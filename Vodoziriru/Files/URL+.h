#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class QFile;

namespace Vodoziriru {

// Where URL::tmp() puts a temporary location: under the user's temporary
// folder or under /tmp, directly or in a folder of its own.
enum class TmpDir { userRoot, userUnique, systemRoot, systemUnique };

// The keys of the attribute dictionary that attributes() gives.
namespace FileAttributeKey {
inline constexpr auto size = "NSFileSize";
inline constexpr auto type = "NSFileType";
inline constexpr auto modificationDate = "NSFileModificationDate";
inline constexpr auto creationDate = "NSFileCreationDate";
inline constexpr auto posixPermissions = "NSFilePosixPermissions";
inline constexpr auto ownerAccountID = "NSFileOwnerAccountID";
inline constexpr auto groupOwnerAccountID = "NSFileGroupOwnerAccountID";
inline constexpr auto referenceCount = "NSFileReferenceCount";
inline constexpr auto systemFileNumber = "NSFileSystemFileNumber";
} // namespace FileAttributeKey

// Values of FileAttributeKey::type.
namespace FileAttributeType {
inline constexpr auto regular = "NSFileTypeRegular";
inline constexpr auto directory = "NSFileTypeDirectory";
inline constexpr auto symbolicLink = "NSFileTypeSymbolicLink";
inline constexpr auto characterSpecial = "NSFileTypeCharacterSpecial";
inline constexpr auto blockSpecial = "NSFileTypeBlockSpecial";
inline constexpr auto socket = "NSFileTypeSocket";
inline constexpr auto unknown = "NSFileTypeUnknown";
} // namespace FileAttributeType

// File URLs as the framework uses them. A URL names a folder when its path
// ends in "/" (a directory URL); urlPath() drops that slash.
QString urlPath(const QUrl &url);
QUrl fileUrl(const QString &path, bool isDirectory = false);
QString lastPathComponent(const QUrl &url);
QString pathExtension(const QUrl &url);
QUrl appendingPathComponent(const QUrl &url, const QString &component, bool isDirectory = false);
QUrl deletingLastPathComponent(const QUrl &url);

// Existence and kind of the item at the URL's path; links are followed.
bool exists(const QUrl &url);
bool exist(const QUrl &url);
bool isDirectory(const QUrl &url);
bool isDirExist(const QUrl &url);
bool isFileExists(const QUrl &url);
bool isDirContainsFiles(const QUrl &url);
bool isEmptyDirectory(const QUrl &url);

// Folders and listings. Listings never descend through a symbolic link.
Result<QUrl> mkdir(const QUrl &url);
Result<QUrl> makeSureDirExist(const QUrl &url);
Result<QUrl> createSubDir(const QUrl &url, const QString &named);
QList<QUrl> getFiles(const QUrl &url);
Result<QStringList> files(const QUrl &url);
Result<QList<QUrl>> files(const QUrl &url, const QSet<QString> &ofType);
QList<QUrl> getSubDirectories(const QUrl &url);

// Whole-file reading and writing.
Result<QString> readToString(const QUrl &url);
Result<QByteArray> readToData(const QUrl &url);
Result<QUrl> write(const QUrl &url, const QString &content);
Result<QUrl> write(const QUrl &url, const QByteArray &data);
Result<void> append(const QUrl &url, const QString &content);
Result<std::unique_ptr<QFile>> fileHande(const QUrl &url);

// Moving, copying and removing.
Result<void> moveFile(const QUrl &url, const QUrl &to);
Result<void> copy(const QUrl &url, const QUrl &to, bool replace);
Result<void> rm(const QUrl &url);

// Path text.
QString pathAbbreviatingHomeWithTilde(const QUrl &url);
QString pathExpandingHomeWithTilde(const QUrl &url);
QString lastPathComponentOSLocalized(const QUrl &url);
QString lastPathComponentOSLocalized(const QString &path);
QString urlHost(const QUrl &url);

// Sizes and attributes of the item itself (a link is not followed).
std::optional<QVariantMap> attributes(const QUrl &url);
quint64 fileSize(const QUrl &url);

// Operations of the URL type itself rather than of one URL.
namespace URL {

bool exist(const QString &at);
Result<QUrl> createDir(const QString &path);
Result<QUrl> mkDir(const QString &path);

QUrl tempDir();
Result<QUrl> tmp(TmpDir dir, const QString &prefix);
// A new folder in the user's temporary folder, made readable by its owner only.
Result<QUrl> randomTempDirectory();

QUrl userHome();
QString userHomePath();

quint64 fileSize(const QString &at);
std::optional<QString> sizeOnDisk(qint64 bytes);
std::optional<QString> sizeOnDisk(quint64 bytes);

// URLs ordered by their path texts.
bool less(const QUrl &a, const QUrl &b);
bool lessOrEqual(const QUrl &a, const QUrl &b);
bool greater(const QUrl &a, const QUrl &b);
bool greaterOrEqual(const QUrl &a, const QUrl &b);

// A mailto: link; subject and body are encoded as query values of their own.
QUrl generageEmailUrl(const QString &email, const QString &subject, const QString &body);

} // namespace URL
} // namespace Vodoziriru
