/*
 * Finds the applications for a URL and starts them. urlsForApplications() turns the URL into a
 * MIME type for MimeApps and returns file URLs that open() accepts as its application. open()
 * checks its input, leaves the start to launch() and logs a failure as well as returning it. A
 * ".desktop" suffix decides throughout whether a path is read as a desktop entry or taken as a
 * plain file.
 */
#include "Vodoziriru/System/Workspace.h"

#include "Vodoziriru/Files/FSFileInfo.h"
#include "Vodoziriru/Files/FSstr.h"
#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/System/DesktopEntry.h"
#include "Vodoziriru/System/MimeApps.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QProcess>

namespace Vodoziriru {

namespace {

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcWorkspace, "vodoziriru.workspace")

bool isDesktopEntry(const QString &path)
{
    return path.endsWith(u".desktop"_s);
}

// A file URL can still hold a relative path such as "-x", so its path is tested itself. Other URLs
// need a scheme: "-h" alone is relative and is refused.
bool isAbsoluteTarget(const QUrl &url)
{
    if (url.isLocalFile())
        return QDir::isAbsolutePath(url.toLocalFile());
    return url.isValid() && !url.isRelative();
}

Result<void> launch(const QList<QUrl> &urls, const QString &app)
{
    if (isDesktopEntry(app)) {
        // An entry that can't be loaded, or whose type isn't Application, is refused.
        const std::optional<DesktopEntry> entry = DesktopEntry::load(app);
        if (!entry || entry->type != u"Application")
            return wtf(u"no application at "_s + app);
        return entry->launch(urls);
    }
    if (!QFileInfo(app).isFile() || !QFileInfo(app).isExecutable())
        return wtf(u"no application at "_s + app);
    QStringList args;
    // Local files are passed as plain paths, other URLs in percent-encoded form.
    for (const QUrl &url : urls)
        args += url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
    QProcess process;
    process.setProgram(app);
    process.setArguments(args);
    // The program runs detached and outlives this QProcess; success means only that it started,
    // not how it ended.
    if (!process.startDetached())
        return wtf(u"can't start "_s + app + u": "_s + process.errorString());
    return {};
}

} // namespace

QString Workspace::mimeType(const QUrl &url)
{
    if (url.isLocalFile())
        return QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
    return u"x-scheme-handler/"_s + url.scheme().toLower();
}

QList<QUrl> Workspace::urlsForApplications(const QUrl &toOpen)
{
    QList<QUrl> apps;
    // Without a scheme the type would be a bare "x-scheme-handler/", so such URLs get an empty
    // list.
    if (toOpen.isEmpty() || (!toOpen.isLocalFile() && toOpen.scheme().isEmpty()))
        return apps;
    for (const DesktopEntry &entry : MimeApps::applications(mimeType(toOpen)))
        apps += fileUrl(entry.path);
    return apps;
}

Result<void> Workspace::open(const QList<QUrl> &urls, const QUrl &withApplicationAt)
{
    // All URLs are checked before anything starts, so one bad URL prevents the whole launch. An
    // empty list passes.
    for (const QUrl &url : urls) {
        if (!isAbsoluteTarget(url))
            return wtf(u"not an absolute URL to open: "_s + url.toString());
    }
    Result<void> started = withApplicationAt.isLocalFile()
        ? launch(urls, withApplicationAt.toLocalFile())
        : wtf(u"no application at "_s + withApplicationAt.toString());
    if (!started)
        qCWarning(lcWorkspace) << started.error().localizedDescription();
    return started;
}

QIcon Workspace::icon(const QString &forFile)
{
    if (isDesktopEntry(forFile)) {
        // An entry that fails to load or names no icon falls through to the file's icon.
        if (const auto entry = DesktopEntry::load(forFile); entry && !entry->icon.isEmpty()) {
            if (QDir::isAbsolutePath(entry->icon))
                return QIcon(entry->icon);
            // The value is a theme icon name here, with the generic executable icon for names the
            // theme lacks.
            return QIcon::fromTheme(entry->icon, QIcon::fromTheme(u"application-x-executable"_s));
        }
    }
    return asFS(forFile)->info()->icon();
}

QString Workspace::displayName(const QUrl &app)
{
    const QString path = urlPath(app);
    if (isDesktopEntry(path)) {
        if (const auto entry = DesktopEntry::load(path); entry && !entry->name.isEmpty())
            return entry->name;
    }
    const QString name = QFileInfo(path).fileName();
    // "tool.sh" gives "tool", while a leading dot, at index 0, isn't taken for an extension:
    // ".profile" stays whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

} // namespace Vodoziriru
