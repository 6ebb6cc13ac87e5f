/*
 * Works out which running interfaces carry a default route, and reports when that set changes. One
 * netlink socket stays open and only signals that something changed; the content of its messages
 * is thrown away. Each time, readPath() opens a second socket, dumps all links and then all
 * routes, and pathFrom() combines the two. The result is compared with m_path, and pathChanged
 * goes out only if it differs.
 */
#include "Platform/NetworkPathMonitor.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_set>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcNetworkPath, "tavelune.platform.networkpath")

namespace Platform {

namespace {

// Calls `each` with the type and payload of every whole message in `messages`.
template<typename Each>
void forEachMessage(QByteArrayView messages, Each each)
{
    const char *data = messages.data();
    qsizetype left = messages.size();
    while (left >= qsizetype(NLMSG_HDRLEN)) {
        nlmsghdr header;
        // The header is copied out because the view's bytes need not be aligned for the struct.
        std::memcpy(&header, data, sizeof header);
        // A length below the header size could stop the walk from advancing, and one above what is
        // left would read past the end, so either ends it.
        if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > left)
            return;
        each(header.nlmsg_type, QByteArrayView(data + NLMSG_HDRLEN, header.nlmsg_len - NLMSG_HDRLEN));
        // Messages start on 4-byte boundaries: one of 37 bytes takes up 40. The last may come
        // without its padding, hence the limit to what is left.
        const qsizetype step = std::min<qsizetype>(NLMSG_ALIGN(header.nlmsg_len), left);
        data += step;
        left -= step;
    }
}

// Calls `each` with the type and payload of every attribute in `attributes`.
template<typename Each>
void forEachAttribute(QByteArrayView attributes, Each each)
{
    const char *data = attributes.data();
    qsizetype left = attributes.size();
    while (left >= qsizetype(sizeof(rtattr))) {
        rtattr attribute;
        std::memcpy(&attribute, data, sizeof attribute);
        if (attribute.rta_len < sizeof(rtattr) || attribute.rta_len > left)
            return;
        each(attribute.rta_type, QByteArrayView(data + RTA_LENGTH(0), attribute.rta_len - RTA_LENGTH(0)));
        const qsizetype step = std::min<qsizetype>(RTA_ALIGN(attribute.rta_len), left);
        data += step;
        left -= step;
    }
}

// Copies a T from the front of the bytes, or gives nothing when they are too few. T must be
// trivially copyable.
template<typename T>
std::optional<T> read(QByteArrayView bytes)
{
    if (bytes.size() < qsizetype(sizeof(T)))
        return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::unordered_set<int> runningLinks(QByteArrayView links)
{
    std::unordered_set<int> running;
    forEachMessage(links, [&](int type, QByteArrayView payload) {
        const auto link = read<ifinfomsg>(payload);
        if (type != RTM_NEWLINK || !link)
            return;
        const unsigned flags = link->ifi_flags;
        // IFF_UP says the interface is switched on, IFF_RUNNING that it is operational: with its
        // cable pulled, an interface can be up without running.
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK))
            running.insert(link->ifi_index);
    });
    return running;
}

// The interfaces a default unicast route leaves through: its output interface
// and those of its next hops.
std::vector<int> defaultRouteInterfaces(const rtmsg &route, QByteArrayView attributes)
{
    std::vector<int> interfaces;
    // The header field has only 8 bits, so a larger table number comes in an RTA_TABLE attribute,
    // which replaces this value.
    unsigned table = route.rtm_table;
    // A prefix length of 0 matches every destination, which makes a default route. The type test
    // drops routes that lead nowhere, such as unreachable or blackhole ones.
    if (route.rtm_dst_len != 0 || route.rtm_type != RTN_UNICAST)
        return interfaces;
    forEachAttribute(attributes, [&](int type, QByteArrayView value) {
        if (type == RTA_TABLE) {
            table = read<quint32>(value).value_or(table);
        } else if (type == RTA_OIF) {
            if (const auto index = read<qint32>(value))
                interfaces.push_back(*index);
        } else if (type == RTA_MULTIPATH) {
            // The value is a row of next hops, each with a length that includes its own nested
            // attributes. An IPv4 hop with a gateway takes 8 + 8 = 16 bytes, so the next one
            // starts at offset 16.
            while (const auto hop = read<rtnexthop>(value)) {
                if (hop->rtnh_len < sizeof(rtnexthop) || hop->rtnh_len > value.size())
                    break;
                interfaces.push_back(hop->rtnh_ifindex);
                value = value.sliced(std::min<qsizetype>(RTNH_ALIGN(hop->rtnh_len), value.size()));
            }
        }
    });
    // Tested after the walk because the table attribute may come after the interfaces.
    if (table == RT_TABLE_LOCAL)
        interfaces.clear();
    return interfaces;
}

// A non-blocking routing socket that hears the kernel's announcements to `groups`.
int openEventSocket(unsigned groups)
{
    // Non-blocking, because readEvents() receives until nothing is left and would otherwise hang
    // on the empty queue.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return -1;
    sockaddr_nl address {};
    address.nl_family = AF_NETLINK;
    address.nl_groups = groups;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Asks the kernel for all objects of one kind and collects its answer up to
// the end of the dump; empty if it does not answer in full.
QByteArray dump(int fd, quint16 request, quint32 sequence)
{
    struct
    {
        nlmsghdr header;
        rtgenmsg body;
    } ask {};
    ask.header.nlmsg_len = NLMSG_LENGTH(sizeof ask.body);
    ask.header.nlmsg_type = request;
    ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    ask.header.nlmsg_seq = sequence;
    // No single family is asked for, so the route dump covers IPv4 and IPv6 together.
    ask.body.rtgen_family = AF_UNSPEC;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &ask, ask.header.nlmsg_len, 0, reinterpret_cast<const sockaddr *>(&kernel), sizeof kernel) < 0)
        return {};

    QByteArray answer;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        // This is also where a receive timeout ends up. The parts collected so far are dropped,
        // since half a dump would look like missing links or routes.
        if (got <= 0)
            return {};
        bool done = false;
        bool failed = false;
        forEachMessage(QByteArrayView(buffer.constData(), got), [&](int type, QByteArrayView) {
            done = done || type == NLMSG_DONE;
            failed = failed || type == NLMSG_ERROR;
        });
        if (failed)
            return {};
        answer.append(buffer.constData(), got);
        if (done)
            return answer;
    }
}

// The path as the kernel has it now; nothing when it cannot be read.
std::optional<NetworkPath> readPath()
{
    // A socket of its own, bound to no groups, keeps announcements out of the dump's answer.
    // Unlike the event socket it blocks, so dump() can simply wait for each part.
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return std::nullopt;
    // Limits each receive to one second, so that a silent kernel cannot hold the calling thread
    // for good.
    const timeval patience { 1, 0 };
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const QByteArray links = dump(fd, RTM_GETLINK, 1);
    const QByteArray routes = links.isEmpty() ? QByteArray() : dump(fd, RTM_GETROUTE, 2);
    ::close(fd);
    if (routes.isEmpty())
        return std::nullopt;
    return NetworkPathMonitor::pathFrom(links, routes);
}

} // namespace

NetworkPathMonitor::NetworkPathMonitor(QObject *parent)
    : QObject(parent)
{
    // The event socket opens before the first read: a change that happens during the read is then
    // queued and triggers another read once the notifier runs.
    m_events = openEventSocket(RTMGRP_LINK | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE);
    const std::optional<NetworkPath> path = m_events < 0 ? std::nullopt : readPath();
    if (!path) {
        // From here on the monitor is inert: with no notifier, m_path keeps its initial value and
        // pathChanged is never emitted.
        qCWarning(lcNetworkPath) << "The routing socket cannot be read; the network counts as reachable";
        if (m_events >= 0)
            ::close(m_events);
        m_events = -1;
        return;
    }
    m_path = *path;
    m_notifier = new QSocketNotifier(m_events, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &NetworkPathMonitor::readEvents);
}

NetworkPathMonitor::~NetworkPathMonitor()
{
    // The notifier goes before its descriptor is closed; left to the QObject base, it would
    // outlive the descriptor it watches.
    delete m_notifier;
    if (m_events >= 0)
        ::close(m_events);
}

// Needs no socket, only the two raw dumps. With links 2 and 3 running and default routes through
// 3, 2, 3 and 5, the result is 2, 3.
NetworkPath NetworkPathMonitor::pathFrom(QByteArrayView links, QByteArrayView routes)
{
    const std::unordered_set<int> running = runningLinks(links);
    NetworkPath path;
    forEachMessage(routes, [&](int type, QByteArrayView payload) {
        const auto route = read<rtmsg>(payload);
        if (type != RTM_NEWROUTE || !route)
            return;
        const QByteArrayView attributes = payload.sliced(std::min<qsizetype>(NLMSG_ALIGN(sizeof(rtmsg)), payload.size()));
        for (const int index : defaultRouteInterfaces(*route, attributes)) {
            if (running.contains(index))
                path.interfaces.push_back(index);
        }
    });
    // Sorting and removing duplicates makes equal sets compare equal, whatever order the kernel
    // lists the routes in. An interface with both an IPv4 and an IPv6 default route appears once.
    std::sort(path.interfaces.begin(), path.interfaces.end());
    path.interfaces.erase(std::unique(path.interfaces.begin(), path.interfaces.end()), path.interfaces.end());
    return path;
}

// One change comes as a burst of messages: they are all taken, and the path is
// read once for the lot. A queue that overflowed lost messages, which a fresh
// read of the path makes up for.
void NetworkPathMonitor::readEvents()
{
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::recv(m_events, buffer, sizeof buffer, 0);
        if (got > 0 || (got < 0 && (errno == EINTR || errno == ENOBUFS)))
            continue;
        break;
    }
    const std::optional<NetworkPath> path = readPath();
    // A failed read keeps the last known path instead of reporting a loss, and a burst that leaves
    // the set as it was stays silent.
    if (!path || *path == m_path)
        return;
    m_path = *path;
    emit pathChanged(m_path);
}

} // namespace Platform
