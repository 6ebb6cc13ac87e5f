#pragma once

#include <QRectF>
#include <QString>

#include <optional>

namespace Tavelune {

// One entry of the desktop's list of on-screen windows, as the full-screen
// probe reads it. Bounds are in the global top-left-origin system (y down).
// Entries lacking the owner process, the layer or the bounds are not used.
struct WindowInfo
{
    std::optional<qint64> ownerPid;
    std::optional<QString> ownerName;
    std::optional<QString> name;
    std::optional<int> layer;
    std::optional<QRectF> bounds;
    std::optional<double> alpha;
    std::optional<bool> onScreen;
    std::optional<quint64> number;

    // Layers the probe tells apart.
    static constexpr int normalLayer = 0;
    static constexpr int dockLayer = 20;
    static constexpr int menuBarLayer = 24;
};

} // namespace Tavelune
