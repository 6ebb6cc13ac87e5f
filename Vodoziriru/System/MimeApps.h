#pragma once

#include "Vodoziriru/System/DesktopEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Vodoziriru {

// The desktop's choice of applications for a MIME type: the mimeapps.list
// files of the XDG config and data folders (default, added and removed
// associations) over the MimeType lists of the installed desktop entries.
// Every answer reads the files again, so changes show at once.
class MimeApps
{
public:
    // The mimeapps.list files, highest precedence first: the user's config
    // folder, the system config folders, then the applications folders of the
    // data folders; in each, the current desktops' own files before the common one.
    static QStringList listFiles();

    // The installed application that opens the type by default: the first
    // installed one named among the defaults, else the most preferred
    // associated one, else the default of a parent type.
    static std::optional<DesktopEntry> defaultApplication(const QString &mimeType);

    // Every installed application that can open the type, each once: the
    // default first, then the added associations in precedence order, then the
    // entries that list the type, then those of its parent types. Removed
    // associations leave out what lower-precedence files and entries add.
    static QList<DesktopEntry> applications(const QString &mimeType);
};

} // namespace Vodoziriru
