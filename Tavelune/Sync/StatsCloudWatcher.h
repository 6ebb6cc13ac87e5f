#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Tavelune {

// One statistics shard seen in the shard folder.
struct StatsCloudItem
{
    QString url;
    QString deviceId; // the file name without ".json"
    bool isDownloaded = false;
    std::optional<QDateTime> contentChangeDate;
};

// Lists the shards of one folder and hands the list to onChange.
class StatsCloudWatcher
{
public:
    using Callback = std::function<void(const std::vector<StatsCloudItem> &)>;

    virtual ~StatsCloudWatcher() = default;
    virtual void refresh() = 0;

    Callback onChange;
};

// Lists the folder on disk, while running. Only files named like a device's
// shard ("<upper-case UUID>.json") count, so temporary files and conflict
// copies are passed over. A folder that cannot be listed gives an empty list.
class DirectoryWatcher final : public StatsCloudWatcher
{
public:
    explicit DirectoryWatcher(QString folder);

    void refresh() override;

    const QString &folder() const { return m_folder; }
    bool isRunning() const { return m_isRunning; }
    void setRunning(bool running) { m_isRunning = running; }

private:
    QString m_folder;
    bool m_isRunning = false;
};

} // namespace Tavelune
