/*
 * Carries out file actions on the item a URL names, by turning the URL into a path for FileOps and
 * Qt or passing it to the file viewer and workspace. Nothing about the item is cached, so two
 * calls in a row may see different states of the disk. Removal, trashing and listing return a
 * Result, while the calls that open or show something report nothing back.
 */
#include "Vodoziriru/Files/FSurl.h"

#include "Vodoziriru/Files/FSUrlFileInfo.h"
#include "Vodoziriru/Files/FileOps.h"
#include "Vodoziriru/Files/FileViewer.h"
#include "Vodoziriru/Files/SystemSound.h"
#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/System/Workspace.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace Vodoziriru {

namespace {

// The visible items directly inside, folders marked as directory URLs.
Result<QList<QUrl>> visibleEntries(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::unexpected(FileOps::posixError(errno, folder));
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        // Testing the first byte also drops "." and "..".
        if (entry->d_name[0] != '.')
            names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    // readdir() gives no useful order, so the names are sorted for a stable result; the comparison
    // is case-sensitive and puts "B" before "a".
    names.sort();
    QList<QUrl> urls;
    urls.reserve(names.size());
    for (const QString &name : names) {
        // The root already ends in a slash: "/" and "etc" give "/etc", not "//etc".
        const QString path = folder == QLatin1String("/") ? folder + name : folder + QLatin1Char('/') + name;
        struct stat st;
        // lstat() does not follow links, so a link to a folder is not marked as a directory. An
        // entry that vanished since the listing stays in the result as a non-folder.
        const bool isDir = ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        urls << fileUrl(path, isDir);
    }
    return urls;
}

} // namespace

FSurl::FSurl(QUrl url)
    : m_url(std::move(url))
{ }

bool FSurl::exist() const
{
    return exists(m_url);
}

FSurl &FSurl::makeSureDirExist()
{
    (void)FileOps::makePath(urlPath(m_url));
    return *this;
}

// The cause from removeItem() is replaced by a general error with code 0, so callers cannot tell a
// missing item from a refused one.
Result<void> FSurl::delete_() const
{
    if (!FileOps::removeItem(urlPath(m_url)))
        return std::unexpected(
            Error::make(0, QStringLiteral("failed to delete file with url: ") + urlPath(m_url)));
    return {};
}

Result<void> FSurl::deleteToTrash(bool playSound) const
{
    // The QFile is kept in a variable because the reason for a failure is read from it afterwards.
    QFile file(urlPath(m_url));
    if (!file.moveToTrash())
        return std::unexpected(FileOps::fileDeviceError(file));
    if (playSound)
        SystemSound::play(16);
    return {};
}

void FSurl::showInFinder() const
{
    showInFinder(!isDirectory(m_url));
}

void FSurl::showInFinder(bool selectLastComponent) const
{
    if (selectLastComponent)
        FileViewer::showItems({ m_url });
    else
        FileViewer::showFolders({ m_url });
}

void FSurl::openWithAssociatedApp() const
{
    QDesktopServices::openUrl(fileUrl(urlPath(m_url)));
}

void FSurl::openUrlWithApp(const QUrl &app) const
{
    (void)Workspace::open({ m_url }, app);
}

void FSurl::openTerminalAt() const
{
    // Debian's name for the terminal emulator the system prefers.
    const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
    if (terminal.isEmpty() || !isDirectory(m_url))
        return;
    // The folder is passed as the working directory, not as an argument, and the detached terminal
    // outlives this program.
    QProcess::startDetached(terminal, {}, urlPath(m_url));
}

Result<QList<QUrl>> FSurl::contentOfDirectory(bool includingSubdir) const
{
    if (includingSubdir)
        return getFiles(m_url);
    return visibleEntries(urlPath(m_url));
}

std::shared_ptr<FSUrlFileInfo> FSurl::info() const
{
    // An object without a shared owner is copied, so that the info never points at something that
    // may be destroyed before it.
    std::shared_ptr<const FSurl> self = weak_from_this().lock();
    if (!self)
        self = std::make_shared<FSurl>(m_url);
    return std::make_shared<FSUrlFileInfo>(std::move(self));
}

std::shared_ptr<FSurl> asFS(const QUrl &url)
{
    return std::make_shared<FSurl>(url);
}

} // namespace Vodoziriru
