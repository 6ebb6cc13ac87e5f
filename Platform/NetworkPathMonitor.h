#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>

#include <vector>

class QSocketNotifier;

namespace Platform {

// The machine's way out to other networks: the running interfaces, loopback
// aside, that carry a default route (IPv4 or IPv6). Satisfied while there is
// at least one.
struct NetworkPath
{
    std::vector<int> interfaces; // interface indexes, ascending

    bool satisfied() const { return !interfaces.empty(); }
    bool operator==(const NetworkPath &) const = default;
};

// Follows the network path through the kernel's routing socket: the links and
// routes are read at creation and again after every link or route change the
// kernel announces, and pathChanged() tells when the path read differs from
// the last. Where the routing socket cannot be read there is no path to follow
// and the network counts as reachable. Lives on the thread that made it, which
// needs an event loop.
class NetworkPathMonitor : public QObject
{
    Q_OBJECT
public:
    explicit NetworkPathMonitor(QObject *parent = nullptr);
    ~NetworkPathMonitor() override;

    const NetworkPath &path() const { return m_path; }
    bool listens() const { return m_notifier != nullptr; }
    bool satisfied() const { return !listens() || m_path.satisfied(); }

    // The path that a dump of the links and one of the routes describe, each a
    // series of routing-socket messages (RTM_NEWLINK, RTM_NEWROUTE).
    static NetworkPath pathFrom(QByteArrayView links, QByteArrayView routes);

signals:
    void pathChanged(const Platform::NetworkPath &path);

private:
    void readEvents();

    int m_events = -1;
    QSocketNotifier *m_notifier = nullptr;
    NetworkPath m_path;
};

} // namespace Platform
