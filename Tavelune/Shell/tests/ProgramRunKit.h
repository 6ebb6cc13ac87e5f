#pragma once

// What the tests that run the real program on the X server share: finding its
// window and driving the desktop with xdotool.

#include "Tavelune/MainWindow/X11Desktop.h"

#include <QProcess>
#include <QStringList>

#include <optional>

namespace ProgramRunKit {

// The first window the X server lists for the process `pid`.
inline std::optional<Tavelune::WindowInfo> windowOf(qint64 pid)
{
    for (const Tavelune::WindowInfo &info : Tavelune::X11Desktop::shared().windowList()) {
        if (info.ownerPid == pid)
            return info;
    }
    return std::nullopt;
}

inline bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

} // namespace ProgramRunKit
