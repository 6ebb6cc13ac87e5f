/*
 * Judges whether the folder at a path may serve as the sync folder and tells listeners when that
 * verdict changes. The static check() looks at the file system afresh on each call, while
 * startWatching() sets up a watcher whose directory changes run reevaluate(). That compares the
 * new result with the remembered presence and rejection text, and emits a signal only for a
 * difference.
 */
#include "Platform/UbiquityContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

UbiquityContainer::UbiquityContainer(QString path, QObject *parent)
    : QObject(parent)
    , m_path(QDir::cleanPath(std::move(path)))
{ }

QString UbiquityContainer::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Tavelune/Sync");
}

UbiquityContainer &UbiquityContainer::shared()
{
    // Never deleted, so references to it stay valid while the process exits.
    static auto *container = new UbiquityContainer(defaultPath());
    return *container;
}

UbiquityContainer::Check UbiquityContainer::check(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link needs isSymLink() to be refused with a reason
    // instead of counting as absent.
    if (!info.exists() && !info.isSymLink())
        return {};
    const QString resolved = info.canonicalFilePath();
    struct stat st;
    if (resolved.isEmpty() || ::stat(QFile::encodeName(resolved).constData(), &st) != 0)
        return { std::nullopt, QStringLiteral("%1: ссылка никуда не ведёт").arg(path) };
    if (!S_ISDIR(st.st_mode))
        return { std::nullopt, QStringLiteral("%1: не папка").arg(resolved) };
    if (st.st_uid != ::getuid())
        return { std::nullopt, QStringLiteral("%1: папка принадлежит другому пользователю").arg(resolved) };
    // Mode 0775 is refused for its group write bit; 0755 passes.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return { std::nullopt, QStringLiteral("%1: папка открыта на запись другим").arg(resolved) };
    return { resolved, QString() };
}

void UbiquityContainer::startWatching()
{
    if (m_watcher)
        return;
    m_watcher = new QFileSystemWatcher(this);
    watchParent();
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &UbiquityContainer::reevaluate);
    // Reported after the caller has connected.
    QTimer::singleShot(0, this, &UbiquityContainer::reevaluate);
}

void UbiquityContainer::watchParent()
{
    // The parent, and its own parent so that a parent made later is seen too.
    const QString parent = QFileInfo(m_path).absolutePath();
    // Adds only folders that exist and are not watched yet, so reevaluate() can repeat the call on
    // every change.
    for (const QString &folder : { parent, QFileInfo(parent).absolutePath() }) {
        if (QFileInfo(folder).isDir() && !m_watcher->directories().contains(folder))
            m_watcher->addPath(folder);
    }
}

void UbiquityContainer::reevaluate()
{
    watchParent();
    const Check now = check(m_path);
    if (now.rejection != m_lastRejection) {
        m_lastRejection = now.rejection;
        if (!now.rejection.isEmpty())
            emit folderRejected(now.rejection);
    }
    const bool present = now.folder.has_value();
    if (present == m_present)
        return;
    m_present = present;
    emit identityDidChange();
}

} // namespace Platform
