#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace Vodoziriru {

enum class CPUType { x86, arm, undefined };

struct CPU
{
    // The processor family of this machine, from uname(2).
    static CPUType architecture();
    // The same for a machine name as uname reports it ("x86_64", "aarch64", ...).
    static CPUType architecture(const QString &machine);
};

// What kind of device this is. This build runs on desktop computers.
struct ThisDevice
{
    struct Os
    {
        static constexpr bool isMacOS = false;
        static constexpr bool isIOS = false;
    };
    static constexpr bool isMac = true;
    static constexpr bool isIPad = false;
    static constexpr bool isIPhone = false;
    static constexpr bool isTV = false;
    static constexpr bool isVision = false;
};

// The hardware address of the primary network interface: the interface of the
// default route, skipping loopback and virtual interfaces. `root` is the file
// system root to read /proc and /sys below (tests point it at a fixture).
class Network
{
public:
    using MACAddress = std::array<std::uint8_t, 6>;

    // The primary interfaces' names, or nothing when the routing table cannot be read.
    static std::optional<QStringList> FindEthernetInterfaces(const QString &root = QStringLiteral("/"));
    // The address of the last of the interfaces that has one.
    static std::optional<MACAddress> GetMACAddress(const QStringList &interfaces,
                                                   const QString &root = QStringLiteral("/"));
    // "00:1a:2b:3c:4d:5e", or the empty text when there is no primary interface.
    static QString macAddress(const QString &root = QStringLiteral("/"));
};

} // namespace Vodoziriru
