#include "Platform/SystemTimeZoneWatcher.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemWatcher>

namespace Platform {

QStringList SystemTimeZoneWatcher::systemZoneFiles()
{
    return { QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone") };
}

SystemTimeZoneWatcher::SystemTimeZoneWatcher(QStringList zoneFiles, QObject *parent)
    : QObject(parent)
    , m_zoneFiles(std::move(zoneFiles))
    , m_watcher(new QFileSystemWatcher(this))
{
    // A replaced file drops out of the watch list and a swapped link leaves its old
    // target alone, so the folders are watched too.
    QStringList folders;
    for (const QString &file : std::as_const(m_zoneFiles)) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    m_watcher->addPaths(folders);
    m_signatures = signatures();
    rewatch();
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &SystemTimeZoneWatcher::check);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &SystemTimeZoneWatcher::check);
}

SystemTimeZoneWatcher::~SystemTimeZoneWatcher() = default;

QStringList SystemTimeZoneWatcher::signatures() const
{
    // A symbolic link is usually swapped for another, leaving the old target untouched,
    // so the link target counts as well as the content's size and time.
    QStringList result;
    for (const QString &file : std::as_const(m_zoneFiles)) {
        const QFileInfo info(file);
        result << (info.exists() ? QStringLiteral("%1|%2|%3")
                                       .arg(info.symLinkTarget())
                                       .arg(info.size())
                                       .arg(info.lastModified().toMSecsSinceEpoch())
                                 : QString());
    }
    return result;
}

void SystemTimeZoneWatcher::check()
{
    rewatch();
    QStringList now = signatures();
    if (now == m_signatures)
        return;
    m_signatures = std::move(now);
    emit timeZoneChanged();
}

void SystemTimeZoneWatcher::rewatch()
{
    const QStringList watched = m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    for (const QString &file : std::as_const(m_zoneFiles)) {
        if (QFileInfo::exists(file))
            m_watcher->addPath(file);
    }
}

} // namespace Platform
