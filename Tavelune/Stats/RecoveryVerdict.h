#pragma once

#include <QString>

namespace Tavelune {

// Why the launch recovery closed or dropped a session left in the running file.
struct RecoveryVerdict
{
    enum class Kind { stale, remaining, toggleOff, firstRun, inDatabase, insaneRecord };
    Kind kind;
    qint64 seconds = 0; // for stale and remaining

    QString text() const
    {
        switch (kind) {
        case Kind::stale:
            return QStringLiteral("stale %1s").arg(seconds);
        case Kind::remaining:
            return QStringLiteral("remaining %1s").arg(seconds);
        case Kind::toggleOff:
            return QStringLiteral("toggle off");
        case Kind::firstRun:
            return QStringLiteral("first run");
        case Kind::inDatabase:
            return QStringLiteral("in database");
        case Kind::insaneRecord:
            return QStringLiteral("insane record");
        }
        return {};
    }
};

} // namespace Tavelune
