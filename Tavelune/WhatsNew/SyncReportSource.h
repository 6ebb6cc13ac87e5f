#pragma once

#include "Tavelune/Timer/Ports/SharedPort.h"

#include <QString>

namespace Tavelune {

// What the diagnostic report says of settings sync: the sync status as its log
// text, whether the user switched sync on, and whether the sync folder is
// there. Until sync installs its own, the state reads "unavailable".
class SyncReportSource
{
public:
    virtual ~SyncReportSource() = default;

    static SyncReportSource &shared() { return SharedPort<SyncReportSource>::get(); }
    static void setShared(std::shared_ptr<SyncReportSource> source)
    {
        SharedPort<SyncReportSource>::set(std::move(source));
    }

    virtual QString statusLogText() const { return QStringLiteral("unavailable"); }
    virtual bool isEnabled() const { return false; }
    virtual bool containerPresent() const { return false; }

    // "state=<status> switch=<on|off> container=<present|none>"
    QString reportLine() const
    {
        return QStringLiteral("state=%1 switch=%2 container=%3")
            .arg(statusLogText(), isEnabled() ? QStringLiteral("on") : QStringLiteral("off"),
                containerPresent() ? QStringLiteral("present") : QStringLiteral("none"));
    }
};

} // namespace Tavelune
