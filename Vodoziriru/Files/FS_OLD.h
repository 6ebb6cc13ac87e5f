#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Files/SearchPathDomainMask.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace Vodoziriru {

// The older file-system and application-folder operations in one class, kept
// for callers of the older interface. Most give plain values, swallow errors
// and tell about failures on standard output; FS and FSApp report them.
class FS_OLD
{
public:
    static QUrl urlFor(const QString &file);
    static std::optional<QString> resourcePath(const QString &name, const QString &ofType);
    static std::optional<QUrl> resourceURL(const QString &name, const QString &ofType);
    static QString applicationSupportFolder();
    static QUrl appFolder();
    static QUrl appSupportRoot(SearchPathDomainMask in);
    static QUrl applicationSupportFolderURL(SearchPathDomainMask in);
    static Result<void> mkdir(const QString &path);
    static bool exist(const QUrl &url);
    static bool exist(const QString &path);
    static bool move(const QString &from, const QString &toPath, bool force);
    static bool move(const QUrl &from, const QUrl &to, bool force);
    static void deleteFilesWith(const QString &prefix, const QUrl &at = QUrl());
    static Result<void> deleteNew(const QUrl &url);
    static void delete_(const QUrl &url, bool silent);
    static void delete_(const QString &path, bool silent);
    // The new places in the trash are never asked for: always nothing.
    static std::optional<QList<QUrl>> deleteToTrash(const QString &path, bool silent);
    static std::optional<QList<QUrl>> deleteToTrash(const QUrl &url, bool silent);
    static void showInFinder(const QUrl &url);
    static void showInFinderAndSelectLastComponent(const QUrl &of);
    static void openWithAssociatedApp(const QUrl &url);
    static void openWithAssociatedApp(const QString &path);
    // Every item below the folder at any depth, whatever withSubdirs says.
    static QList<QUrl> contentOfDirectory(const QUrl &url, bool withSubdirs);
    static QList<QUrl> subDirectories(const QUrl &of);
    static QUrl home();
};

} // namespace Vodoziriru
