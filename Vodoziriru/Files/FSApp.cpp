/*
 * Derives the application's places from its name, its executable and the standard data folders.
 * The application's folder is the domain's data root plus the identifier, and asking for it
 * creates both on disk. The convenience methods build on that one and turn its error into an empty
 * URL or text, so callers who need the reason must use the Result form. Resource lookup is
 * separate and creates nothing.
 */
#include "Vodoziriru/Files/FSApp.h"

#include "Vodoziriru/Files/FileOps.h"
#include "Vodoziriru/Files/URL+.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace Vodoziriru {

namespace {

// Nothing for the network domain, which has no data folder here. The user's location can also come
// back as an empty text when Qt cannot determine it.
std::optional<QString> dataRoot(SearchPathDomainMask domain)
{
    switch (domain) {
    case SearchPathDomainMask::userDomainMask:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case SearchPathDomainMask::localDomainMask:
        return QStringLiteral("/usr/local/share");
    case SearchPathDomainMask::systemDomainMask:
        return QStringLiteral("/usr/share");
    case SearchPathDomainMask::networkDomainMask:
        break;
    }
    return std::nullopt;
}

// "icon" and "png" give "icon.png"; without a type the name stands alone, with no trailing dot.
QString fileName(const QString &name, const QString &type)
{
    return type.isEmpty() ? name : name + QLatin1Char('.') + type;
}

} // namespace

std::optional<QString> FSApp::bundleIdentifier()
{
    const QString name = QCoreApplication::applicationName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QUrl FSApp::home()
{
    return URL::userHome();
}

std::optional<QUrl> FSApp::executableUrl()
{
    // Qt can tell the executable's path only once an application object exists.
    if (!QCoreApplication::instance())
        return std::nullopt;
    const QString executable = QCoreApplication::applicationFilePath();
    if (executable.isEmpty())
        return std::nullopt;
    // The first step removes the file name, the second its folder: /usr/bin/app becomes /usr/bin
    // and then /usr.
    return deletingLastPathComponent(deletingLastPathComponent(fileUrl(executable)));
}

Result<QUrl> FSApp::applicationSupportFolderURL(SearchPathDomainMask in)
{
    const auto identifier = bundleIdentifier();
    if (!identifier)
        return std::unexpected(Error::make(0,
            QStringLiteral("[Bundle.main.bundleIdentifier is nil] nil for optional value of type <String>")));
    const auto root = dataRoot(in);
    if (!root)
        return std::unexpected(FileOps::posixError(ENOENT, QString()));
    // The root is created before the application's folder inside it, since a new account may not
    // have it yet.
    if (auto made = FileOps::makePath(*root); !made)
        return std::unexpected(made.error());
    const QUrl folder = appendingPathComponent(fileUrl(*root, true), *identifier, true);
    if (auto made = FileOps::makePath(urlPath(folder)); !made)
        return std::unexpected(made.error());
    return folder;
}

QUrl FSApp::appFolder()
{
    return applicationSupportFolderURL(SearchPathDomainMask::userDomainMask).value_or(QUrl());
}

QUrl FSApp::urlFor(const QString &file)
{
    const QUrl folder = appFolder();
    // An empty folder must stay empty: appending to it would yield a path that looks usable but
    // lies outside the application's folder.
    return folder.isEmpty() ? QUrl() : appendingPathComponent(folder, file);
}

QString FSApp::applicationSupportFolder()
{
    // This is the URL's text, not a file path: a space in the folder name appears as %20.
    return appFolder().toString(QUrl::FullyEncoded);
}

std::optional<QString> FSApp::resourcePath(const QString &name, const QString &ofType)
{
    const QString file = fileName(name, ofType);
    if (file.isEmpty())
        return std::nullopt;
    // Built-in resources are tried first, so they win over an installed file of the same name.
    const QString builtIn = QStringLiteral(":/") + file;
    if (QFileInfo::exists(builtIn))
        return builtIn;
    const QString installed = QStandardPaths::locate(QStandardPaths::AppDataLocation, file);
    if (installed.isEmpty())
        return std::nullopt;
    return installed;
}

std::optional<QUrl> FSApp::resourceURL(const QString &name, const QString &ofType)
{
    const auto path = resourcePath(name, ofType);
    if (!path)
        return std::nullopt;
    // Qt resource paths become qrc URLs: ":/icon.png" turns into "qrc:/icon.png". Other paths are
    // ordinary files.
    if (path->startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + *path);
    return fileUrl(*path);
}

QUrl FSApp::appSupportRoot(SearchPathDomainMask in)
{
    const auto root = dataRoot(in);
    // Only names the root; unlike applicationSupportFolderURL it creates nothing on disk.
    return root && !root->isEmpty() ? fileUrl(*root, true) : QUrl();
}

Result<void> FSApp::deleteFilesWith(const QString &prefix, const QUrl &at)
{
    QUrl folder = at;
    if (folder.isEmpty()) {
        auto own = applicationSupportFolderURL(SearchPathDomainMask::userDomainMask);
        if (!own)
            return std::unexpected(own.error());
        folder = *own;
    }
    // Keeps the first failure while the loop goes on. An empty prefix matches every item, so
    // callers must pass one unless they mean to empty the folder.
    Result<void> first;
    for (const QUrl &item : getFiles(folder)) {
        if (!lastPathComponent(item).startsWith(prefix))
            continue;
        if (!FileOps::removeItem(urlPath(item)) && first)
            first = std::unexpected(
                Error::make(0, QStringLiteral("failed to delete file with url: ") + urlPath(item)));
    }
    return first;
}

} // namespace Vodoziriru
