#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace Vodoziriru {

// The framework's file-system facade: existence, folders, copy, move, delete,
// trash, listings and the desktop's file-viewer actions. An empty URL or path
// stands for no item. Copies and moves with replace build the new item beside
// the destination and rename it into place, so a failure never loses the
// destination.
class FS
{
public:
    static bool exist(const QUrl &url);
    static bool exist(const QString &path);
    // Fails on anything already at the path, an existing folder included.
    static Result<void> mkdir(const QUrl &url);
    static Result<void> mkdir(const QString &path);
    static Result<void> copy(const QUrl &from, const QUrl &toUrl, bool replace);
    static Result<void> copy(const QString &from, const QString &toPath, bool replace);
    static Result<void> move(const QUrl &from, const QUrl &toUrl, bool replace);
    static Result<void> move(const QString &from, const QString &toPath, bool replace);
    static Result<void> delete_(const QUrl &url);
    static Result<void> delete_(const QString &path);
    static Result<void> deleteToTrash(const QUrl &url, bool playSound);
    // Tries every item; the first failure is the result, and the sound plays
    // only when all went.
    static Result<void> deleteToTrash(const QList<QUrl> &urls, bool playSound);
    static Result<void> deleteToTrash(const QString &path);
    static Result<QList<QUrl>> contentOfDirectory(const QUrl &url, bool includingSubdir);
    // The visible folders directly inside.
    static Result<QList<QUrl>> subDirectories(const QUrl &of);

    static void openWithAssociatedApp(const QUrl &url);
    static void openWithAssociatedApp(const QString &path);
    // Starts the application (its desktop entry's URL) on the URLs; failures are ignored.
    static void openUrlWithApp(const QUrl &url, const QUrl &app);
    static void openUrlWithApp(const QList<QUrl> &urls, const QUrl &app);
    static void openTerminal(const QUrl &at);
    static void showInFinder(const QUrl &url);
    static void showInFinder(const QUrl &url, bool selectLastComponent);
    static void showInFinder(const QString &path);
    static void showInFinder(const QString &path, bool selectLastComponent);
    static void openGetInfoWnd(const QUrl &url);
    static void openGetInfoWnd(const QList<QUrl> &urls);
};

} // namespace Vodoziriru
