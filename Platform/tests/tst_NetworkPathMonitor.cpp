/*
 * Tests how default routes and link states become a network path, first from hand-built netlink
 * dumps and then against the running kernel. The Messages builder appends links and routes to one
 * byte string, which pathFrom() reads as if the kernel had sent it. An interface belongs to the
 * path if it is running, is not the loopback and carries a default route. The live tests compare a
 * monitor with the machine's route table, then change links and routes in a separate network
 * namespace and count its signals.
 */
#include "Platform/NetworkPathMonitor.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <cstring>

#include <sched.h>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

using Platform::NetworkPath;
using Platform::NetworkPathMonitor;

namespace {

// Routing-socket messages as the kernel lays them out.
class Messages
{
public:
    Messages &link(int index, unsigned flags)
    {
        ifinfomsg body {};
        body.ifi_family = AF_UNSPEC;
        body.ifi_index = index;
        body.ifi_flags = flags;
        return message(RTM_NEWLINK, bytes(body), {});
    }

    // A route to `prefixLength` bits of the destination, leaving through
    // `interface` (none when 0) or through the next hops' interfaces.
    Messages &route(int prefixLength, int interface, QList<int> hops = {}, unsigned char type = RTN_UNICAST,
        quint32 table = RT_TABLE_MAIN, unsigned char family = AF_INET)
    {
        rtmsg body {};
        body.rtm_family = family;
        body.rtm_dst_len = prefixLength;
        // This header field is one byte wide. A table such as 51820 does not fit, so the field
        // says unspecified and the RTA_TABLE attribute carries the full number.
        body.rtm_table = table < 256 ? table : RT_TABLE_UNSPEC;
        body.rtm_type = type;
        QByteArray attributes = attribute(RTA_TABLE, bytes(table));
        if (interface != 0)
            attributes += attribute(RTA_OIF, bytes(qint32(interface)));
        if (!hops.isEmpty()) {
            QByteArray next;
            for (const int hop : hops) {
                rtnexthop nexthop {};
                // The length covers this 8-byte record alone, as it has no attributes of its own;
                // a reader steps by it to the next hop.
                nexthop.rtnh_len = sizeof nexthop;
                nexthop.rtnh_ifindex = hop;
                next += bytes(nexthop);
            }
            // All hops share one attribute: three of them make a 24-byte value.
            attributes += attribute(RTA_MULTIPATH, next);
        }
        return message(RTM_NEWROUTE, bytes(body), attributes);
    }

    // Ends a dump. Every builder call returns the object, so a chain can finish with done().data.
    Messages &done() { return message(NLMSG_DONE, bytes(qint32(0)), {}); }

    // The dump so far; each call appends one complete, aligned message.
    QByteArray data;

private:
    template<typename T>
    static QByteArray bytes(const T &value)
    {
        return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
    }

    // Fills with zeros up to `length`, which must not be less than the present size.
    static QByteArray padded(QByteArray bytes, qsizetype length)
    {
        bytes.append(length - bytes.size(), '\0');
        return bytes;
    }

    static QByteArray attribute(unsigned short type, const QByteArray &value)
    {
        rtattr header {};
        // The stated length covers the 4-byte header and the value but not the padding; the
        // padding shows only in the bytes appended. A 4-byte value gives 8.
        header.rta_len = RTA_LENGTH(value.size());
        header.rta_type = type;
        return padded(bytes(header) + value, RTA_SPACE(value.size()));
    }

    Messages &message(quint16 type, const QByteArray &body, const QByteArray &attributes)
    {
        // Attributes start at an aligned offset after the body, where a reader looks for them.
        const QByteArray payload = padded(body, NLMSG_ALIGN(body.size())) + attributes;
        nlmsghdr header {};
        // Counts the 16-byte header too. A route with a table and an interface has 12 + 8 + 8 = 28
        // bytes of payload, so 44 in all.
        header.nlmsg_len = NLMSG_LENGTH(payload.size());
        header.nlmsg_type = type;
        // Marks the message as one part of a dump that goes on until NLMSG_DONE.
        header.nlmsg_flags = NLM_F_MULTI;
        data += padded(bytes(header) + payload, NLMSG_SPACE(payload.size()));
        return *this;
    }
};

// Up and with a carrier; IFF_UP alone stands for an interface with no cable or peer.
constexpr unsigned running = IFF_UP | IFF_RUNNING;

} // namespace

class tst_NetworkPathMonitor : public QObject
{
    Q_OBJECT
private slots:
    void pathFromDumps_data();
    void pathFromDumps();
    void cutMessagesEndTheDump();
    void followsTheKernel();
    void followsChanges();
};

void tst_NetworkPathMonitor::pathFromDumps_data()
{
    QTest::addColumn<QByteArray>("routes");
    QTest::addColumn<std::vector<int>>("interfaces");
    // Runs the given builder on an empty dump and closes it, so each row names only its routes.
    const auto routes = [](auto build) {
        Messages messages;
        build(messages);
        return messages.done().data;
    };
    // The links: 2 running, 3 up without a carrier, 4 running, 1 the loopback.
    QTest::newRow("default route") << routes([](Messages &m) { m.route(24, 2).route(0, 2); }) << std::vector { 2 };
    QTest::newRow("IPv6 default route")
        << routes([](Messages &m) { m.route(0, 4, {}, RTN_UNICAST, RT_TABLE_MAIN, AF_INET6); }) << std::vector { 4 };
    // Only a prefix length of 0 makes a default route; 24 and 64 reach just a part of the network.
    QTest::newRow("only a subnet") << routes([](Messages &m) { m.route(24, 2).route(64, 4); }) << std::vector<int> {};
    QTest::newRow("interface without carrier") << routes([](Messages &m) { m.route(0, 3); }) << std::vector<int> {};
    QTest::newRow("loopback") << routes([](Messages &m) { m.route(0, 1); }) << std::vector<int> {};
    // The links dump has no index 9, so nothing shows that this interface runs.
    QTest::newRow("unknown interface") << routes([](Messages &m) { m.route(0, 9); }) << std::vector<int> {};
    QTest::newRow("unreachable default")
        << routes([](Messages &m) { m.route(0, 1, {}, RTN_UNREACHABLE, RT_TABLE_MAIN, AF_INET6); })
        << std::vector<int> {};
    // The interface runs and the prefix is 0, so the table alone rules this route out.
    QTest::newRow("local table") << routes([](Messages &m) { m.route(0, 2, {}, RTN_UNICAST, RT_TABLE_LOCAL); })
                                 << std::vector<int> {};
    QTest::newRow("table past 255") << routes([](Messages &m) { m.route(0, 4, {}, RTN_UNICAST, 51820); })
                                    << std::vector { 4 };
    // Hop 3 drops out for lack of a carrier, and 4 and 2 come back in ascending order.
    QTest::newRow("next hops") << routes([](Messages &m) { m.route(0, 0, { 3, 4, 2 }); }) << std::vector { 2, 4 };
    // Interface 4 has both an IPv4 and an IPv6 default route but is listed once, and the order of
    // the routes does not matter.
    QTest::newRow("several, once each")
        << routes([](Messages &m) {
               m.route(0, 4).route(0, 2).route(0, 4, {}, RTN_UNICAST, RT_TABLE_MAIN, AF_INET6);
           })
        << std::vector { 2, 4 };
    QTest::newRow("nothing") << routes([](Messages &) {}) << std::vector<int> {};
}

void tst_NetworkPathMonitor::pathFromDumps()
{
    QFETCH(QByteArray, routes);
    QFETCH(std::vector<int>, interfaces);
    // Interface 1 is running as well, so only its loopback flag can exclude it.
    const QByteArray links = Messages()
                                 .link(1, running | IFF_LOOPBACK)
                                 .link(2, running)
                                 .link(3, IFF_UP)
                                 .link(4, running)
                                 .done()
                                 .data;
    const NetworkPath path = NetworkPathMonitor::pathFrom(links, routes);
    QCOMPARE(path.interfaces, interfaces);
    QCOMPARE(path.satisfied(), !interfaces.empty());
}

// A message that claims more than the dump holds ends the reading there.
void tst_NetworkPathMonitor::cutMessagesEndTheDump()
{
    const QByteArray links = Messages().link(2, running).done().data;
    // Left without done() so that every cut falls inside the single route message; the next check
    // shows that the whole message is enough.
    const QByteArray routes = Messages().route(0, 2).data;
    QCOMPARE(NetworkPathMonitor::pathFrom(links, routes).interfaces, std::vector { 2 });
    for (qsizetype cut = 1; cut < routes.size(); ++cut)
        QVERIFY(!NetworkPathMonitor::pathFrom(links, routes.first(cut)).satisfied());
    // The links dump is 32 + 20 = 52 bytes. Half of it, 26, cuts the link message itself, so
    // interface 2 stays unknown and its route does not count.
    QVERIFY(!NetworkPathMonitor::pathFrom(links.first(links.size() / 2), routes).satisfied());
}

// The machine's own routing socket answers, and its path is the one the
// kernel's IPv4 route table shows.
void tst_NetworkPathMonitor::followsTheKernel()
{
    NetworkPathMonitor monitor;
    QVERIFY(monitor.listens());
    QFile table(QStringLiteral("/proc/net/route"));
    QVERIFY(table.open(QIODevice::ReadOnly));
    bool ipv4Default = false;
    // Skips the column headings.
    table.readLine();
    while (!table.atEnd()) {
        // simplified() turns tabs and padding into single spaces. Fields 1, 3 and 7 are then
        // destination, flags and mask, and value() gives an empty array for a short line.
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        const unsigned flags = fields.value(3).toUInt(nullptr, 16);
        // Destination and mask both zero mean a default route; bit 1 of the hexadecimal flags
        // means that the route is up.
        ipv4Default = ipv4Default || (fields.value(1) == "00000000" && fields.value(7) == "00000000" && (flags & 1));
    }
    // Checked in one direction only, since an IPv6 default route can satisfy the path when there
    // is no IPv4 one.
    if (ipv4Default)
        QVERIFY(monitor.path().satisfied());
}

// In a network namespace of its own the test adds a pair of linked interfaces
// and a default route through one, then takes that one down.
void tst_NetworkPathMonitor::followsChanges()
{
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        QSKIP("needs the ip tool");
    // Must come before the monitor opens its socket, because a netlink socket stays with the
    // namespace it was created in. The ip processes started later inherit the new one. The process
    // does not move back, so tests that need the machine's real network have to run before this.
    if (::unshare(CLONE_NEWNET) != 0)
        QSKIP("needs a network namespace of its own");
    // Arguments are split at single spaces, so none may contain one. A timeout, a crash or a
    // nonzero exit code all count as failure.
    const auto ip = [](const QString &arguments) {
        QProcess tool;
        tool.start(QStringLiteral("ip"), arguments.split(u' '));
        return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    };
    if (!ip(QStringLiteral("link add tvl0 type veth peer name tvl1")))
        QSKIP("needs virtual Ethernet links");

    NetworkPathMonitor monitor;
    QVERIFY(monitor.listens());
    // The new namespace has no routes yet, so the monitor starts unsatisfied and the first signal
    // below is a real change.
    QVERIFY(!monitor.satisfied());
    QSignalSpy changed(&monitor, &NetworkPathMonitor::pathChanged);
    // A veth end has a carrier only while its peer is up, so both ends come up first. The kernel
    // also refuses a route through a link that is down.
    QVERIFY(ip(QStringLiteral("link set tvl1 up")));
    QVERIFY(ip(QStringLiteral("link set tvl0 up")));
    QVERIFY(ip(QStringLiteral("route add default dev tvl0")));
    QTRY_VERIFY_WITH_TIMEOUT(monitor.satisfied(), 10000);
    QCOMPARE(monitor.path().interfaces.size(), 1u);
    // Three commands but one signal: link changes that leave the path as it was must stay silent.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.last().first().value<NetworkPath>(), monitor.path());

    // A link taken down drops its routes without a route message of their own.
    QVERIFY(ip(QStringLiteral("link set tvl0 down")));
    QTRY_VERIFY_WITH_TIMEOUT(!monitor.satisfied(), 10000);
    QCOMPARE(changed.size(), 2);
}

QTEST_GUILESS_MAIN(tst_NetworkPathMonitor)
#include "tst_NetworkPathMonitor.moc"
