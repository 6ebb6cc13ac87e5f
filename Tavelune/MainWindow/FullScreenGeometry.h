#pragma once

#include "Tavelune/MainWindow/WindowInfo.h"

#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace Tavelune {

// A screen as the probe sees it: its frame in the bottom-left-origin system
// (y up, origin at the bottom-left of the primary screen) and its safe-area insets.
struct ProbeScreen
{
    QRectF frame;
    QMarginsF safeAreaInsets;
};

// Whether another application's windows take a screen as a full-screen window
// would: one application covering it or sitting exactly on its edges, or two
// side by side. A pure function of the window list, the screens and the process
// identifiers.
struct FullScreenGeometry
{
    bool isFullScreen = false;
    QString report; // one diagnostic line

    struct Candidate
    {
        QString owner;
        qint64 pid = 0;
        QString title;
        int layer = 0;
        QRectF bounds;
        double alpha = 1.0;
        bool onScreen = true;
        double coverFrame = 0;
        double coverSafe = 0;
    };

    struct OwnerUnion
    {
        QString owner;
        qint64 pid = 0;
        int count = 0;
        QRectF bbox;
        double unionArea = 0;
        double coverFrame = 0;
        double coverSafe = 0;
        bool exactEdges = false;
    };

    struct Inputs
    {
        std::vector<WindowInfo> windowInfo;
        std::optional<ProbeScreen> screen; // the screen under test
        std::vector<ProbeScreen> screens;  // the primary screen first
        qint64 ownPid = 0;
        std::optional<double> menuBarHeight; // none: no main menu
        qint64 frontmostPid = 0;
        QString frontmostName;
    };

    static FullScreenGeometry probe(const Inputs &inputs);
};

// The fraction of `rect` covered by the union of `rects`; 0 for an empty rect.
double coverage(const QRectF &rect, const std::vector<QRectF> &rects);
// The area of the union of the rectangles (empty ones add nothing).
double unionArea(const std::vector<QRectF> &rects);

} // namespace Tavelune
