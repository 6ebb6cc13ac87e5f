/*
 * Lists the device files of a folder on request and hands the full list to onChange, without
 * comparing it with the last one.
 */
#include "Tavelune/Sync/StatsCloudWatcher.h"

#include "Platform/UbiquitousKeyValueStore.h"

#include <QDir>
#include <QFileInfo>

namespace Tavelune {

DirectoryWatcher::DirectoryWatcher(QString folder)
    : m_folder(std::move(folder))
{ }

void DirectoryWatcher::refresh()
{
    if (!m_isRunning)
        return;
    std::vector<StatsCloudItem> items;
    const QFileInfoList entries = QDir(m_folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (!Platform::UbiquitousKeyValueStore::isDeviceFileName(entry.fileName()))
            continue;
        const QDateTime modified = entry.lastModified().toUTC();
        // The id is the name without its last five characters; an unreadable time becomes nullopt.
        items.push_back({ entry.absoluteFilePath(), entry.fileName().chopped(5), true,
            modified.isValid() ? std::optional(modified) : std::nullopt });
    }
    // An empty list is reported too.
    if (onChange)
        onChange(items);
}

} // namespace Tavelune
