#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QUrl>

namespace Vodoziriru {

// The desktop's applications as the framework sees them: which installed
// applications open a file or a link, starting one on some URLs, and the
// icons. An application is named by the file URL of its desktop entry, or of
// a program that takes the URLs as its arguments. Nothing here goes through a
// shell.
class Workspace
{
public:
    // A local file's MIME type by its name and content; for other URLs the
    // scheme handler type "x-scheme-handler/<scheme>".
    static QString mimeType(const QUrl &url);
    // The desktop entries of the applications that open the URL, the default first.
    static QList<QUrl> urlsForApplications(const QUrl &toOpen);
    // Starts the application on the URLs. Each URL must be absolute (a local
    // file by its absolute path, or a URL with a scheme), so that none can be
    // taken for an option of the program.
    static Result<void> open(const QList<QUrl> &urls, const QUrl &withApplicationAt);
    // A desktop entry's own icon, else the theme's icon for the file's type.
    static QIcon icon(const QString &forFile);
    // The name a person knows an application by: a desktop entry's name, else
    // the file name without its extension.
    static QString displayName(const QUrl &app);
};

} // namespace Vodoziriru
