#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;

namespace Platform {

// Tells when the system time zone changes: the zone files that name it
// (/etc/localtime and /etc/timezone) are watched, and re-watched after each
// change because tools replace them rather than write into them. Lives on the
// thread that made it, which needs an event loop.
class SystemTimeZoneWatcher : public QObject
{
    Q_OBJECT
public:
    static QStringList systemZoneFiles();

    explicit SystemTimeZoneWatcher(QStringList zoneFiles = systemZoneFiles(), QObject *parent = nullptr);
    ~SystemTimeZoneWatcher() override;

signals:
    void timeZoneChanged();

private:
    QStringList signatures() const;
    void check();
    void rewatch();

    QStringList m_zoneFiles;
    QStringList m_signatures;
    QFileSystemWatcher *m_watcher;
};

} // namespace Platform
