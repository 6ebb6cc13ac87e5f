#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

namespace Tavelune {

// What docks and task bars that follow the launcher-entry D-Bus signal show on
// the program's entry: a progress bar, a count and an urgency mark. Each
// update is sent as one signal; unchanged values are not sent again.
class LauncherEntry
{
public:
    struct Badge
    {
        std::optional<double> progress; // 0...1, none hides the bar
        std::optional<qint64> count; // none hides the count
        bool urgent = false;

        bool operator==(const Badge &) const = default;
    };

    static constexpr auto interface = "com.canonical.Unity.LauncherEntry";
    static constexpr auto path = "/com/tavelune/LauncherEntry";
    // The program's desktop entry, as the signal names it.
    static constexpr auto appUri = "application://org.tavelune.Tavelune.desktop";

    explicit LauncherEntry(QDBusConnection connection = QDBusConnection::sessionBus());

    // False when the badge was already shown or there is no session bus.
    bool update(const Badge &badge);

private:
    QDBusConnection m_connection;
    std::optional<Badge> m_sent;
};

} // namespace Tavelune
