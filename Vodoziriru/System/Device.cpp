/*
 * Maps the machine name from uname to a processor family, and finds a hardware address by reading
 * the kernel's text files. For the address, macAddress() first takes the default route interfaces
 * from the routing table, then reads the address file of each and formats the last one that
 * parses. An absent optional means that step gave nothing.
 */
#include "Vodoziriru/System/Device.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/utsname.h>

namespace Vodoziriru {

CPUType CPU::architecture()
{
    utsname name {};
    if (uname(&name) != 0)
        return CPUType::undefined;
    return architecture(QString::fromLatin1(name.machine));
}

CPUType CPU::architecture(const QString &machine)
{
    // The length test limits the pattern to four characters: "i386" and "i686" match.
    if (machine == QLatin1String("x86_64") || machine == QLatin1String("amd64")
        || (machine.size() == 4 && machine.startsWith(QLatin1Char('i')) && machine.endsWith(QLatin1String("86"))))
        return CPUType::x86;
    // Prefixes, so longer names such as "armv7l" match too.
    if (machine.startsWith(QLatin1String("aarch64")) || machine.startsWith(QLatin1String("arm")))
        return CPUType::arm;
    return CPUType::undefined;
}

namespace {

QString below(const QString &root, const QString &path)
{
    // The leading slash must go, because filePath() returns an absolute path unchanged and would
    // ignore the root: "/tmp/fix" with "/proc/net/route" gives "/tmp/fix/proc/net/route".
    return QDir(root).filePath(path.mid(1));
}

bool isPhysical(const QString &root, const QString &interface)
{
    // Virtual interfaces (bridges, tunnels, veth, loopback) have no backing device.
    return interface != QLatin1String("lo")
        && QFileInfo::exists(below(root, QStringLiteral("/sys/class/net/%1/device").arg(interface)));
}

} // namespace

std::optional<QStringList> Network::FindEthernetInterfaces(const QString &root)
{
    QFile routes(below(root, QStringLiteral("/proc/net/route")));
    if (!routes.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList interfaces;
    routes.readLine(); // header
    while (!routes.atEnd()) {
        const QStringList fields = QString::fromLatin1(routes.readLine()).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        // Field 7 is read below, so a shorter line is skipped.
        if (fields.size() < 8)
            continue;
        // Fields 1 and 7 are the destination and the mask; both are zero for a default route.
        const bool defaultRoute = fields[1] == QLatin1String("00000000") && fields[7] == QLatin1String("00000000");
        // An interface with two default routes is listed once, at its first place in the table.
        if (defaultRoute && isPhysical(root, fields[0]) && !interfaces.contains(fields[0]))
            interfaces << fields[0];
    }
    return interfaces;
}

std::optional<Network::MACAddress> Network::GetMACAddress(const QStringList &interfaces, const QString &root)
{
    std::optional<MACAddress> found;
    for (const QString &interface : interfaces) {
        QFile file(below(root, QStringLiteral("/sys/class/net/%1/address").arg(interface)));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> parts = file.readAll().trimmed().split(':');
        if (parts.size() != 6)
            continue;
        MACAddress address {};
        bool ok = true;
        for (size_t i = 0; i < address.size() && ok; ++i)
            address[i] = std::uint8_t(parts[qsizetype(i)].toUInt(&ok, 16));
        // A later interface overwrites an earlier one; a part that is not hexadecimal ends the
        // loop and drops the half-filled address.
        if (ok)
            found = address;
    }
    return found;
}

QString Network::macAddress(const QString &root)
{
    const auto interfaces = FindEthernetInterfaces(root);
    if (!interfaces)
        return {};
    const auto address = GetMACAddress(*interfaces, root);
    if (!address)
        return {};
    QStringList parts;
    // Two digits with a leading zero: 10 becomes "0a".
    for (const auto byte : *address)
        parts << QString::asprintf("%02x", byte);
    return parts.join(QLatin1Char(':'));
}

} // namespace Vodoziriru
