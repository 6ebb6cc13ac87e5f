/*
 * Gives static shortcuts for application folders, deletion, moving, listing and showing items, and
 * hands nearly all the work to FSApp, FS, FileOps, FSurl and FileViewer. Paths and URLs are
 * accepted side by side, and one overload usually converts its argument and calls the other or the
 * same helper. The application folder comes from applicationSupportFolderURL(), which creates it
 * on the way, so asking for that folder or for a file in it touches the disk. Many failures end as
 * a printed line, false or an empty list, so callers that need the reason must use the functions
 * returning a Result.
 */
#include "Vodoziriru/Files/FS_OLD.h"

#include "Vodoziriru/Files/Console.h"
#include "Vodoziriru/Files/FS.h"
#include "Vodoziriru/Files/FSApp.h"
#include "Vodoziriru/Files/FSurl.h"
#include "Vodoziriru/Files/FileOps.h"
#include "Vodoziriru/Files/FileViewer.h"
#include "Vodoziriru/Files/URL+.h"

#include <QDirIterator>
#include <QFileInfo>

namespace Vodoziriru {

QUrl FS_OLD::urlFor(const QString &file)
{
    return appendingPathComponent(appFolder(), file);
}

std::optional<QString> FS_OLD::resourcePath(const QString &name, const QString &ofType)
{
    return FSApp::resourcePath(name, ofType);
}

std::optional<QUrl> FS_OLD::resourceURL(const QString &name, const QString &ofType)
{
    return FSApp::resourceURL(name, ofType);
}

// The text is the URL in percent-encoded form, with a space as %20, so it has to be parsed as a
// URL again before it can serve as a path.
QString FS_OLD::applicationSupportFolder()
{
    return appFolder().toString(QUrl::FullyEncoded);
}

QUrl FS_OLD::appFolder()
{
    return applicationSupportFolderURL(SearchPathDomainMask::userDomainMask);
}

QUrl FS_OLD::appSupportRoot(SearchPathDomainMask in)
{
    return FSApp::appSupportRoot(in);
}

// Creates the root first and then the folder named by the bundle identifier inside it. The URL is
// returned even when creation fails; the printed line is the only sign of that.
QUrl FS_OLD::applicationSupportFolderURL(SearchPathDomainMask in)
{
    const QUrl root = FSApp::appSupportRoot(in);
    if (!root.isEmpty())
        (void)FileOps::makePath(urlPath(root));
    const QUrl folder = appendingPathComponent(root.isEmpty() ? fileUrl(QStringLiteral("/"), true) : root,
        FSApp::bundleIdentifier().value_or(QString()), true);
    // With an empty root the test stops before makePath(), so nothing is created directly under
    // "/".
    if (root.isEmpty() || !FileOps::makePath(urlPath(folder)))
        printLine(QStringLiteral("BLA"));
    return folder;
}

Result<void> FS_OLD::mkdir(const QString &path)
{
    auto made = FS::mkdir(path);
    if (!made)
        printLine(QStringLiteral("Can't create dir at path : ") + path + QStringLiteral(". \nError: ")
            + made.error().localizedDescription());
    return made;
}

bool FS_OLD::exist(const QUrl &url)
{
    return exists(url);
}

bool FS_OLD::exist(const QString &path)
{
    return URL::exist(path);
}

// Here force means that an item already at the destination is replaced; without it such an item
// makes the move fail. The reason for a failure is reduced to false.
bool FS_OLD::move(const QString &from, const QString &toPath, bool force)
{
    return bool(FileOps::placeItem(from, toPath, force, true));
}

bool FS_OLD::move(const QUrl &from, const QUrl &to, bool force)
{
    if (!exists(from))
        return false;
    return bool(FileOps::placeItem(urlPath(from), urlPath(to), force, true));
}

// The prefix is compared with the last component only and is case-sensitive: "log" matches
// "log1.txt" and also a folder "logs", which goes with all it holds. An empty URL selects the
// application folder.
void FS_OLD::deleteFilesWith(const QString &prefix, const QUrl &at)
{
    const QUrl folder = at.isEmpty() ? appFolder() : at;
    for (const QUrl &item : getFiles(folder)) {
        if (lastPathComponent(item).startsWith(prefix))
            delete_(urlPath(item), false);
    }
}

// Unlike delete_(), this prints nothing and hands the error to the caller.
Result<void> FS_OLD::deleteNew(const QUrl &url)
{
    return FileOps::removeItem(urlPath(url));
}

void FS_OLD::delete_(const QUrl &url, bool silent)
{
    delete_(urlPath(url), silent);
}

// With silent set, a failed removal leaves no trace at all, since nothing is returned either.
void FS_OLD::delete_(const QString &path, bool silent)
{
    if (!silent)
        printLine(QStringLiteral("FS: going to delete file: ") + path);
    const auto removed = FileOps::removeItem(path);
    if (!removed && !silent) {
        printLine(QStringLiteral("FS: cant delete ") + path);
        printLine(removed.error().localizedDescription());
    }
}

std::optional<QList<QUrl>> FS_OLD::deleteToTrash(const QString &path, bool silent)
{
    return deleteToTrash(fileUrl(path), silent);
}

std::optional<QList<QUrl>> FS_OLD::deleteToTrash(const QUrl &url, bool silent)
{
    if (!silent)
        printLine(QStringLiteral("FS: going to move to trash : ") + urlPath(url));
    // The false turns the trash sound off; silent governs only the printed lines.
    const auto trashed = FSurl(url).deleteToTrash(false);
    if (!trashed && !silent) {
        printLine(QStringLiteral("FS: cant delete ") + urlPath(url));
        printLine(trashed.error().localizedDescription());
    }
    return std::nullopt;
}

void FS_OLD::showInFinder(const QUrl &url)
{
    if (url.isEmpty())
        return;
    if (isDirectory(url))
        FileViewer::showFolders({ url });
    else
        FileViewer::showItems({ url });
}

void FS_OLD::showInFinderAndSelectLastComponent(const QUrl &of)
{
    FileViewer::showItems({ of });
}

void FS_OLD::openWithAssociatedApp(const QUrl &url)
{
    FS::openWithAssociatedApp(url);
}

void FS_OLD::openWithAssociatedApp(const QString &path)
{
    FS::openWithAssociatedApp(path);
}

QList<QUrl> FS_OLD::contentOfDirectory(const QUrl &url, bool withSubdirs)
{
    Q_UNUSED(withSubdirs);
    const QString folder = urlPath(url);
    QList<QUrl> found;
    // isDir() follows links, so a link to a folder is accepted as the starting point.
    if (!QFileInfo(folder).isDir()) {
        printLine(QStringLiteral("Can't get dirs from: ") + folder);
        return found;
    }
    // Links to folders are listed but not entered, because FollowSymlinks is not set; this also
    // keeps link cycles from looping. QDir::System brings in broken links.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(fileUrl(it.next()));
    return found;
}

QList<QUrl> FS_OLD::subDirectories(const QUrl &of)
{
    // A failed listing becomes an empty list and looks the same as a folder without sub-folders.
    return FS::subDirectories(of).value_or(QList<QUrl>());
}

QUrl FS_OLD::home()
{
    return FSApp::home();
}

} // namespace Vodoziriru
