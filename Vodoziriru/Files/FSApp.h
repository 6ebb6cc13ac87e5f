#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Files/SearchPathDomainMask.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace Vodoziriru {

// The folders and files of the running application. Its own folder is named
// after the application's identifier (the application name) inside the
// domain's data folder (~/.local/share for the user) and is created on first
// use. An empty result means the place could not be found.
class FSApp
{
public:
    static QUrl home();
    // The installation prefix: the executable's folder's parent.
    static std::optional<QUrl> executableUrl();
    static Result<QUrl> applicationSupportFolderURL(SearchPathDomainMask in);
    static QUrl appFolder();
    static QUrl urlFor(const QString &file);
    static QString applicationSupportFolder();
    // Resources built into the program, then those installed in its data folders.
    static std::optional<QString> resourcePath(const QString &name, const QString &ofType);
    static std::optional<QUrl> resourceURL(const QString &name, const QString &ofType);
    static QUrl appSupportRoot(SearchPathDomainMask in);
    // Removes every item below the folder (the application's when none is
    // given) whose name starts with the prefix; every match is tried.
    static Result<void> deleteFilesWith(const QString &prefix, const QUrl &at = QUrl());

    // The application's identifier, or nothing when it has none.
    static std::optional<QString> bundleIdentifier();
};

} // namespace Vodoziriru
