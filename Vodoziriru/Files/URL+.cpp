/*
 * Works on file URLs by reducing each one to a plain path with urlPath and passing that to
 * FileOps, Qt or a direct system call. Paths carry no trailing slash while they are worked on;
 * fileUrl puts one back on results that stand for folders. Failures mostly return as an Error, but
 * the attribute and size queries print the message and answer with nothing or zero. The functions
 * in the nested URL namespace take paths or compare URLs, and the outer ones call several of them.
 */
#include "Vodoziriru/Files/URL+.h"

#include "Vodoziriru/Extensions/String+Conversions.h"
#include "Vodoziriru/Extensions/String+Path.h"
#include "Vodoziriru/Files/ByteCountFormatter.h"
#include "Vodoziriru/Files/Console.h"
#include "Vodoziriru/Files/FileOps.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUuid>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace Vodoziriru {

namespace {

// The size test keeps the root intact: "/a//" becomes "/a", while "//" stops at "/".
QString withoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// The test matters for the root folder, where "/" and "tmp" must give "/tmp" and not "//tmp".
QString joinedPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

Error frameworkError(const QString &message)
{
    return Error::make(0, message);
}

// The text in the encoding its byte-order mark names, else strict UTF-8.
std::optional<QString> decodeDetected(const QByteArray &data)
{
    const auto encoding = QStringConverter::encodingForData(data).value_or(QStringConverter::Utf8);
    // Stateless makes a sequence cut off at the end of the data an error; otherwise the decoder
    // would hold it back, waiting for more input.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // The decoding runs when the result is assigned to the QString, so hasError() says something
    // only after this line.
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Precision ends at the millisecond: 1 second and 500,000,000 nanoseconds give 1500 ms, and
// smaller digits are cut off.
QDateTime dateFrom(qint64 seconds, qint64 nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000);
}

// Gathers everything from one statx call, so the values belong to a single look at the item. A
// symbolic link is described itself, not its target.
Result<QVariantMap> readAttributes(const QString &path)
{
    struct statx st;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
            STATX_BASIC_STATS | STATX_BTIME, &st)
        != 0)
        return std::unexpected(FileOps::posixError(errno, path));
    // Stays in place for kinds the switch does not list, such as a FIFO.
    const char *type = FileAttributeType::unknown;
    switch (st.stx_mode & S_IFMT) {
    case S_IFREG:
        type = FileAttributeType::regular;
        break;
    case S_IFDIR:
        type = FileAttributeType::directory;
        break;
    case S_IFLNK:
        type = FileAttributeType::symbolicLink;
        break;
    case S_IFCHR:
        type = FileAttributeType::characterSpecial;
        break;
    case S_IFBLK:
        type = FileAttributeType::blockSpecial;
        break;
    case S_IFSOCK:
        type = FileAttributeType::socket;
        break;
    }
    // The file type bits are masked out of the permissions: a mode of 0100644 is stored as 0644,
    // with the set-id and sticky bits kept when present.
    QVariantMap attributes {
        { QString::fromLatin1(FileAttributeKey::size), QVariant::fromValue<quint64>(st.stx_size) },
        { QString::fromLatin1(FileAttributeKey::type), QString::fromLatin1(type) },
        { QString::fromLatin1(FileAttributeKey::modificationDate),
            dateFrom(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec) },
        { QString::fromLatin1(FileAttributeKey::posixPermissions), int(st.stx_mode & 07777) },
        { QString::fromLatin1(FileAttributeKey::ownerAccountID), st.stx_uid },
        { QString::fromLatin1(FileAttributeKey::groupOwnerAccountID), st.stx_gid },
        { QString::fromLatin1(FileAttributeKey::referenceCount), st.stx_nlink },
        { QString::fromLatin1(FileAttributeKey::systemFileNumber), QVariant::fromValue<quint64>(st.stx_ino) },
    };
    // Not every file system records a creation time. The mask tells whether the kernel filled it
    // in; if not, the key is left out, so readers must expect it to be missing.
    if (st.stx_mask & STATX_BTIME)
        attributes.insert(QString::fromLatin1(FileAttributeKey::creationDate),
            dateFrom(st.stx_btime.tv_sec, st.stx_btime.tv_nsec));
    return attributes;
}

} // namespace

QString urlPath(const QUrl &url)
{
    return withoutTrailingSlash(url.isLocalFile() ? url.toLocalFile() : url.path());
}

// The flag alone decides about the slash; the disk is not consulted, so the caller must know what
// the path is.
QUrl fileUrl(const QString &path, bool isDirectory)
{
    if (isDirectory && !path.endsWith(QLatin1Char('/')))
        return QUrl::fromLocalFile(path + QLatin1Char('/'));
    return QUrl::fromLocalFile(path);
}

QString lastPathComponent(const QUrl &url)
{
    const QString path = urlPath(url);
    if (path == QLatin1String("/"))
        return path;
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString pathExtension(const QUrl &url)
{
    const QString name = lastPathComponent(url);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Both "README" (-1) and ".bashrc" (0) have no extension; "a.tar.gz" gives "gz" and a name
    // ending in a dot gives an empty text.
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

QUrl appendingPathComponent(const QUrl &url, const QString &component, bool isDirectory)
{
    return fileUrl(joinedPath(urlPath(url), component), isDirectory);
}

QUrl deletingLastPathComponent(const QUrl &url)
{
    const QString path = urlPath(url);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/usr/lib" has its last slash at 4 and yields "/usr/". "/tmp" has it at 0, where left(0)
    // would be empty, so the root is returned instead; the root is thus its own parent.
    if (slash <= 0)
        return fileUrl(QStringLiteral("/"), true);
    return fileUrl(path.left(slash), true);
}

bool exists(const QUrl &url)
{
    return URL::exist(urlPath(url));
}

bool exist(const QUrl &url)
{
    return exists(url);
}

// Links are followed, so a link to a folder counts as a folder.
bool isDirectory(const QUrl &url)
{
    return QFileInfo(urlPath(url)).isDir();
}

bool isDirExist(const QUrl &url)
{
    return isDirectory(url);
}

// Unlike isDirectory, this refuses URLs of other schemes. Whatever exists and is not a folder
// passes, devices and sockets included.
bool isFileExists(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(urlPath(url));
    return info.exists() && !info.isDir();
}

// Every entry counts, subfolders and hidden names too. A folder that cannot be listed gives false,
// the same answer as an empty one.
bool isDirContainsFiles(const QUrl &url)
{
    const auto names = files(url);
    return names && !names->isEmpty();
}

bool isEmptyDirectory(const QUrl &url)
{
    return !isDirContainsFiles(url);
}

// Succeeds on an existing folder and creates missing parents, as makePath does; the URL comes back
// exactly as it was given.
Result<QUrl> mkdir(const QUrl &url)
{
    if (auto made = FileOps::makePath(urlPath(url)); !made)
        return std::unexpected(made.error());
    return url;
}

Result<QUrl> makeSureDirExist(const QUrl &url)
{
    if (isDirectory(url))
        return url;
    return mkdir(url);
}

// Goes through createDir, so a name already taken is an error here, unlike in mkdir.
Result<QUrl> createSubDir(const QUrl &url, const QString &named)
{
    return URL::createDir(joinedPath(urlPath(url), named));
}

// Walks the whole tree, hidden items included, and returns files and folders alike in whatever
// order the iterator meets them. Anything but a folder gives an empty list.
QList<QUrl> getFiles(const QUrl &url)
{
    QList<QUrl> found;
    if (!isDirectory(url))
        return found;
    // System adds broken links and special files. Links to folders are listed but not entered,
    // since FollowSymlinks is not set, so a link cycle cannot trap the walk.
    QDirIterator it(urlPath(url), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.fileName() == QLatin1String(".DS_Store"))
            continue;
        // isDir() follows links, so the second test keeps a link to a folder from getting the
        // trailing slash of a real one.
        found.append(fileUrl(info.filePath(), info.isDir() && !info.isSymLink()));
    }
    return found;
}

// Lists the names directly inside the folder, hidden ones included.
Result<QStringList> files(const QUrl &url)
{
    const QString path = urlPath(url);
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return std::unexpected(FileOps::posixError(errno, path));
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    ::closedir(dir);
    // readdir returns entries in no useful order; sorting makes the result repeatable.
    names.sort();
    return names;
}

// Extensions are compared exactly and without the dot: a set holding "txt" accepts "a.txt" but not
// "a.TXT".
Result<QList<QUrl>> files(const QUrl &url, const QSet<QString> &ofType)
{
    QList<QUrl> found;
    // Without QDir::Hidden the walk neither returns nor enters hidden items.
    QDirIterator it(
        urlPath(url), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        // lstat does not follow links, so a link to a matching file is left out. One item that
        // cannot be examined, perhaps removed during the walk, ends the search with its error and
        // discards what was found.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return std::unexpected(FileOps::posixError(errno, path));
        if (S_ISREG(st.st_mode) && ofType.contains(pathExtension(QUrl::fromLocalFile(path))))
            found.append(QUrl::fromLocalFile(path));
    }
    return found;
}

// Looks one level deep only, sorted by name and without hidden folders; links to folders are
// included.
QList<QUrl> getSubDirectories(const QUrl &url)
{
    QList<QUrl> found;
    if (!isDirectory(url))
        return found;
    const QFileInfoList entries
        = QDir(urlPath(url)).entryInfoList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : entries)
        found.append(fileUrl(info.filePath(), true));
    return found;
}

Result<QString> readToString(const QUrl &url)
{
    const QString path = urlPath(url);
    const auto data = FileOps::readAll(path);
    if (!data)
        return std::unexpected(data.error());
    if (auto text = decodeDetected(*data))
        return *text;
    return std::unexpected(frameworkError(QStringLiteral("can't determine the text encoding of: ") + path));
}

Result<QByteArray> readToData(const QUrl &url)
{
    return FileOps::readAll(urlPath(url));
}

// Text is stored as UTF-8 and replaces the file atomically, whereas the QByteArray overload below
// writes into the existing file. The argument's type therefore also decides what a failed write
// can leave behind.
Result<QUrl> write(const QUrl &url, const QString &content)
{
    if (auto written = FileOps::writeAtomically(urlPath(url), content.toUtf8()); !written)
        return std::unexpected(written.error());
    return url;
}

Result<QUrl> write(const QUrl &url, const QByteArray &data)
{
    if (auto written = FileOps::writeAll(urlPath(url), data); !written)
        return std::unexpected(written.error());
    return url;
}

// The file must already exist, because fileHande does not create one. When both the conversion and
// the opening fail, the conversion error is the one returned.
Result<void> append(const QUrl &url, const QString &content)
{
    printLine(content);
    const auto bytes = asData(content);
    const auto handle = fileHande(url);
    if (!bytes)
        return std::unexpected(bytes.error());
    if (!handle)
        return std::unexpected(handle.error());
    QFile &file = **handle;
    // The new file starts at position 0, so without the seek the content would overwrite the
    // beginning. A short write counts as a failure.
    if (!file.seek(file.size()) || file.write(*bytes) != bytes->size())
        return std::unexpected(FileOps::fileDeviceError(file));
    // QFile buffers writes, so a full disk may show only when close() flushes; the error is
    // therefore read after closing.
    file.close();
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(FileOps::fileDeviceError(file));
    return {};
}

Result<std::unique_ptr<QFile>> fileHande(const QUrl &url)
{
    auto file = std::make_unique<QFile>(urlPath(url));
    // ReadWrite keeps the present content, and ExistingOnly makes a missing file an error instead
    // of creating it.
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return std::unexpected(FileOps::fileDeviceError(*file));
    return file;
}

Result<void> moveFile(const QUrl &url, const QUrl &to)
{
    // The flags are replace = false and move = true, so an existing destination is the error
    // EEXIST.
    return FileOps::placeItem(urlPath(url), urlPath(to), false, true);
}

Result<void> copy(const QUrl &url, const QUrl &to, bool replace)
{
    // Checked first so that a missing source gives this message rather than a POSIX error.
    if (!exists(url))
        return std::unexpected(frameworkError(QStringLiteral("copy URL source doesn't exists")));
    return FileOps::placeItem(urlPath(url), urlPath(to), replace, false);
}

// Removing something already gone counts as success, so the call can be repeated; other errors
// pass through.
Result<void> rm(const QUrl &url)
{
    auto removed = FileOps::removeItem(urlPath(url));
    if (!removed && FileOps::isPosixError(removed.error(), ENOENT))
        return {};
    return removed;
}

QString pathAbbreviatingHomeWithTilde(const QUrl &url)
{
    return abbreviatingHomeWithTilde(urlPath(url));
}

QString pathExpandingHomeWithTilde(const QUrl &url)
{
    return Vodoziriru::pathExpandingHomeWithTilde(urlPath(url));
}

QString lastPathComponentOSLocalized(const QUrl &url)
{
    return lastPathComponentOSLocalized(urlPath(url));
}

// The detour over a URL applies the same slash rules: "/a/b/" gives "b".
QString lastPathComponentOSLocalized(const QString &path)
{
    return lastPathComponent(QUrl::fromLocalFile(path));
}

QString urlHost(const QUrl &url)
{
    // The second ^ can match only at the start, so the first scheme group has to stay empty and
    // the second one takes the scheme. Each part is optional, so a relative URL matches with an
    // empty text.
    static const QRegularExpression prefix(QStringLiteral("^(([^:/?#]+):)?^(([^:/?#]+):)?(//([^/?#]*))?"));
    const QRegularExpressionMatch match = prefix.match(url.toString(QUrl::FullyEncoded));
    return match.hasMatch() ? match.captured(0) : QString();
}

std::optional<QVariantMap> attributes(const QUrl &url)
{
    auto read = readAttributes(urlPath(url));
    if (!read) {
        printLine(QStringLiteral("FileAttribute error: ") + read.error().localizedDescription());
        return std::nullopt;
    }
    return *read;
}

// Zero means either an empty file or one whose attributes could not be read; attributes() tells
// them apart. A link reports its own size.
quint64 fileSize(const QUrl &url)
{
    const auto read = attributes(url);
    return read ? read->value(QString::fromLatin1(FileAttributeKey::size)).toULongLong() : 0;
}

namespace URL {

// Follows links, so a link whose target is missing counts as absent.
bool exist(const QString &at)
{
    return !at.isEmpty() && QFileInfo::exists(at);
}

Result<QUrl> createDir(const QString &path)
{
    struct stat st;
    // makePath accepts an existing folder, so the check for a taken name has to happen here. lstat
    // also catches a broken link, which exist() would miss.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return std::unexpected(frameworkError(QStringLiteral("Dir already exist: ") + path));
    auto made = FileOps::makePath(path);
    // Only the text of the underlying error survives; its domain and code are replaced, so callers
    // cannot test for an errno.
    if (!made)
        return std::unexpected(frameworkError(QStringLiteral("Can't create dir at path : ") + path
            + QStringLiteral(". \nError: ") + made.error().localizedDescription()));
    return fileUrl(path, true);
}

Result<QUrl> mkDir(const QString &path)
{
    return createDir(path);
}

QUrl tempDir()
{
    return fileUrl(QStandardPaths::writableLocation(QStandardPaths::TempLocation), true);
}

// Only builds the URL; nothing is created. With the prefix "app", systemRoot gives "/tmp/app/" and
// systemUnique adds a fresh UUID folder below it on each call.
Result<QUrl> tmp(TmpDir dir, const QString &prefix)
{
    const QString userRoot = joinedPath(urlPath(tempDir()), prefix);
    const QString systemRoot = QStringLiteral("/tmp/") + prefix;
    switch (dir) {
    case TmpDir::userRoot:
        return fileUrl(userRoot, true);
    case TmpDir::userUnique:
        return fileUrl(joinedPath(userRoot, newUuidText()), true);
    case TmpDir::systemRoot:
        return fileUrl(systemRoot, true);
    case TmpDir::systemUnique:
        return fileUrl(joinedPath(systemRoot, newUuidText()), true);
    }
    // A value outside the four cases must not get here, since reaching this line is undefined
    // behaviour. A new enumerator needs its own case.
    Q_UNREACHABLE();
}

Result<QUrl> randomTempDirectory()
{
    const QString root = urlPath(tempDir());
    const QString path = joinedPath(root, newUuidText());
    // The shared root may exist already, which makePath accepts. The unique folder then goes
    // through makePrivateDir, which insists on creating it, so success means a new folder only its
    // owner can read.
    if (auto made = FileOps::makePath(root); !made)
        return std::unexpected(made.error());
    if (auto made = FileOps::makePrivateDir(path); !made)
        return std::unexpected(made.error());
    return fileUrl(path, true);
}

QUrl userHome()
{
    return fileUrl(userHomePath(), true);
}

QString userHomePath()
{
    // Backs the strings of the record: pw_dir points into this buffer, so the path is turned into
    // a QString before the function returns.
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd *found = nullptr;
    // getpwuid_r returns 0 even when the user has no record and then leaves found null, so both
    // are tested, along with a null or empty home field.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && *found->pw_dir)
        return withoutTrailingSlash(QFile::decodeName(found->pw_dir));
    // No account record: the session's own idea of home is the best there is.
    return withoutTrailingSlash(QDir::homePath());
}

quint64 fileSize(const QString &at)
{
    auto read = readAttributes(at);
    if (!read) {
        printLine(QStringLiteral("Error: ") + read.error().localizedDescription());
        return 0;
    }
    return read->value(QString::fromLatin1(FileAttributeKey::size)).toULongLong();
}

std::optional<QString> sizeOnDisk(qint64 bytes)
{
    return ByteCountFormatter::fileString(bytes) + QStringLiteral(" on disk");
}

std::optional<QString> sizeOnDisk(quint64 bytes)
{
    return ByteCountFormatter::fileString(bytes) + QStringLiteral(" on disk");
}

// Orders by path alone, comparing character codes: case matters, scheme and host do not, and "/a"
// and "/a/" are equal.
bool less(const QUrl &a, const QUrl &b)
{
    return urlPath(a) < urlPath(b);
}

bool lessOrEqual(const QUrl &a, const QUrl &b)
{
    // Derived from less() like the other comparisons, so that all four agree on ties.
    return !less(b, a);
}

bool greater(const QUrl &a, const QUrl &b)
{
    return less(b, a);
}

bool greaterOrEqual(const QUrl &a, const QUrl &b)
{
    return !less(a, b);
}

QUrl generageEmailUrl(const QString &email, const QString &subject, const QString &body)
{
    // Everything outside the unreserved set is escaped, so no character of the
    // subject or the body can end its field or start another one.
    const QByteArray link = "mailto:" + QUrl::toPercentEncoding(email, "!$'()*+,;:@")
        + "?subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    // The link is already encoded, so it is parsed as such; a subject "a&b" stays "a%26b".
    // StrictMode rejects a malformed link instead of repairing it.
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

} // namespace URL
} // namespace Vodoziriru
