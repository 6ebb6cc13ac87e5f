/*
 * Forwards each call to the helper that does the work, mostly after reducing a URL to a path or
 * wrapping the argument in FSurl or FSstr. Copy and move share one routine and differ in a single
 * flag. Errors from the Result-returning operations are passed up unchanged, while the desktop
 * actions return nothing and mostly skip an empty argument before calling on.
 */
#include "Vodoziriru/Files/FS.h"

#include "Vodoziriru/Files/FSstr.h"
#include "Vodoziriru/Files/FSurl.h"
#include "Vodoziriru/Files/FileOps.h"
#include "Vodoziriru/Files/FileViewer.h"
#include "Vodoziriru/Files/SystemSound.h"
#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/System/Workspace.h"

#include <QDesktopServices>

namespace Vodoziriru {

bool FS::exist(const QUrl &url)
{
    return !url.isEmpty() && exists(url);
}

bool FS::exist(const QString &path)
{
    return URL::exist(path);
}

Result<void> FS::mkdir(const QUrl &url)
{
    return mkdir(urlPath(url));
}

Result<void> FS::mkdir(const QString &path)
{
    // createDir's success value is dropped, since callers here only need to know whether it
    // failed.
    if (auto made = URL::createDir(path); !made)
        return std::unexpected(made.error());
    return {};
}

Result<void> FS::copy(const QUrl &from, const QUrl &toUrl, bool replace)
{
    return copy(urlPath(from), urlPath(toUrl), replace);
}

Result<void> FS::copy(const QString &from, const QString &toPath, bool replace)
{
    // The last argument tells placeItem whether to move: false here keeps the source, true in
    // move() does not.
    return FileOps::placeItem(from, toPath, replace, false);
}

Result<void> FS::move(const QUrl &from, const QUrl &toUrl, bool replace)
{
    return move(urlPath(from), urlPath(toUrl), replace);
}

Result<void> FS::move(const QString &from, const QString &toPath, bool replace)
{
    return FileOps::placeItem(from, toPath, replace, true);
}

Result<void> FS::delete_(const QUrl &url)
{
    return delete_(urlPath(url));
}

Result<void> FS::delete_(const QString &path)
{
    return FSstr(path).delete_();
}

Result<void> FS::deleteToTrash(const QUrl &url, bool playSound)
{
    return FSurl(url).deleteToTrash(playSound);
}

Result<void> FS::deleteToTrash(const QList<QUrl> &urls, bool playSound)
{
    // Starts out as success and takes on the first error only; later failures are still attempted
    // but not reported.
    Result<void> first;
    for (const QUrl &url : urls) {
        // The sound is turned off for the single items so that a batch of ten plays it once at the
        // end, not ten times.
        auto trashed = FSurl(url).deleteToTrash(false);
        if (!trashed && first)
            first = std::move(trashed);
    }
    // Returning here keeps the sound from playing after a partial failure. An empty list has no
    // failure and counts as success.
    if (!first)
        return first;
    if (playSound)
        SystemSound::play(16);
    return {};
}

Result<void> FS::deleteToTrash(const QString &path)
{
    return FSurl(fileUrl(path)).deleteToTrash(true);
}

Result<QList<QUrl>> FS::contentOfDirectory(const QUrl &url, bool includingSubdir)
{
    return FSurl(url).contentOfDirectory(includingSubdir);
}

Result<QList<QUrl>> FS::subDirectories(const QUrl &of)
{
    auto entries = FSurl(of).contentOfDirectory(false);
    if (!entries)
        return entries;
    QList<QUrl> folders;
    for (const QUrl &entry : *entries) {
        // Relies on the listing marking folders with a trailing slash: "/home/a/" is kept,
        // "/home/a" is not. No further disk access is needed, but a listing without that mark
        // would yield no folders.
        if (entry.path().endsWith(QLatin1Char('/')))
            folders.append(entry);
    }
    return folders;
}

void FS::openWithAssociatedApp(const QUrl &url)
{
    if (!url.isEmpty())
        QDesktopServices::openUrl(fileUrl(urlPath(url)));
}

void FS::openWithAssociatedApp(const QString &path)
{
    if (!path.isEmpty())
        QDesktopServices::openUrl(fileUrl(path));
}

void FS::openUrlWithApp(const QUrl &url, const QUrl &app)
{
    (void)Workspace::open({ url }, app);
}

void FS::openUrlWithApp(const QList<QUrl> &urls, const QUrl &app)
{
    (void)Workspace::open(urls, app);
}

void FS::openTerminal(const QUrl &at)
{
    if (!at.isEmpty())
        FSurl(at).openTerminalAt();
}

void FS::showInFinder(const QUrl &url)
{
    if (!url.isEmpty())
        FSurl(url).showInFinder();
}

void FS::showInFinder(const QUrl &url, bool selectLastComponent)
{
    if (!url.isEmpty())
        FSurl(url).showInFinder(selectLastComponent);
}

void FS::showInFinder(const QString &path)
{
    if (!path.isEmpty())
        FSstr(path).showInFinder();
}

void FS::showInFinder(const QString &path, bool selectLastComponent)
{
    if (!path.isEmpty())
        FSstr(path).showInFinder(selectLastComponent);
}

void FS::openGetInfoWnd(const QUrl &url)
{
    // The explicit list type selects the list overload, which does the work for both.
    openGetInfoWnd(QList<QUrl> { url });
}

void FS::openGetInfoWnd(const QList<QUrl> &urls)
{
    FileViewer::showItemProperties(urls);
}

} // namespace Vodoziriru
