/*
 * Decides from rectangles alone whether other processes fill a screen. The probe flips the tested
 * screen into y-down coordinates, keeps the normal-layer windows of other processes, groups them
 * by process and measures each group's union against the screen. Those measures and the presence
 * of a Dock then choose which rules apply. Windows that overlap are counted once, and nothing is
 * kept between calls.
 */
#include "Tavelune/MainWindow/FullScreenGeometry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Tavelune {

namespace {

// Groups fill in descending order of coverage, so the cap drops a process's least covering
// windows. It also bounds the union computation, which tests the rectangles for each grid cell.
constexpr int maxWindowsPerOwner = 10;

// Refuses negative sizes as well as zero ones, so left < right and top < bottom hold for what
// passes.
bool usable(const QRectF &r)
{
    return !r.isNull() && r.width() > 0 && r.height() > 0;
}

// The limit is exclusive: a difference of 0.5 passes, 1.0 does not.
bool near(double a, double b)
{
    return std::abs(a - b) < 1.0;
}

QString rectText(const QRectF &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

std::vector<QRectF> boundsOf(const std::vector<const FullScreenGeometry::Candidate *> &group)
{
    std::vector<QRectF> rects;
    rects.reserve(group.size());
    for (const auto *c : group)
        rects.push_back(c->bounds);
    return rects;
}

} // namespace

// Cuts the plane into a grid along all rectangle edges and adds up the covered cells. Two 2x2
// squares at (0,0) and (1,1) give nine unit cells, seven of them covered, so the area is 7 rather
// than 8.
double unionArea(const std::vector<QRectF> &rects)
{
    std::vector<QRectF> kept;
    for (const QRectF &r : rects) {
        if (usable(r))
            kept.push_back(r);
    }
    if (kept.empty())
        return 0;
    // The sets sort the edges and drop duplicates, so neighbouring values always bound a cell of
    // positive size.
    std::set<double> xs;
    std::set<double> ys;
    for (const QRectF &r : kept) {
        xs.insert(r.left());
        xs.insert(r.right());
        ys.insert(r.top());
        ys.insert(r.bottom());
    }
    const std::vector<double> x(xs.begin(), xs.end());
    const std::vector<double> y(ys.begin(), ys.end());
    double area = 0;
    for (size_t i = 0; i + 1 < x.size(); ++i) {
        const double mx = (x[i] + x[i + 1]) / 2;
        for (size_t j = 0; j + 1 < y.size(); ++j) {
            const double my = (y[j] + y[j + 1]) / 2;
            // No edge runs through the inside of a cell, so its midpoint answers for the whole
            // cell.
            const bool inside = std::any_of(kept.begin(), kept.end(), [&](const QRectF &r) {
                return r.left() <= mx && mx < r.right() && r.top() <= my && my < r.bottom();
            });
            if (inside)
                area += (x[i + 1] - x[i]) * (y[j + 1] - y[j]);
        }
    }
    return area;
}

double coverage(const QRectF &rect, const std::vector<QRectF> &rects)
{
    // Keeps the division below from meeting a zero area.
    if (!(rect.width() > 0 && rect.height() > 0))
        return 0;
    std::vector<QRectF> clipped;
    clipped.reserve(rects.size());
    // Clipping keeps parts outside `rect` from counting. Windows over the left 50% and the left
    // 60% then give 0.6, not 1.1. A window that misses `rect` becomes empty and is dropped by
    // unionArea().
    for (const QRectF &r : rects)
        clipped.push_back(r.intersected(rect));
    return unionArea(clipped) / (rect.width() * rect.height());
}

FullScreenGeometry FullScreenGeometry::probe(const Inputs &in)
{
    FullScreenGeometry result;
    if (!in.screen || in.screens.empty()) {
        result.report = QStringLiteral("no screen");
        return result;
    }
    // The flip needs the primary screen's height, hence the first entry. With a height of 1080,
    // the primary screen's top becomes 1080 - (0 + 1080) = 0, and a 900-high screen above it, at y
    // 1080, gets 1080 - 1980 = -900.
    const double primaryHeight = in.screens.front().frame.height();
    const QRectF frame = in.screen->frame;
    const QRectF screenRect(frame.x(), primaryHeight - (frame.y() + frame.height()), frame.width(), frame.height());
    const QMarginsF insets = in.screen->safeAreaInsets;
    const QRectF safeRect(screenRect.x() + insets.left(), screenRect.y() + insets.top(),
        screenRect.width() - insets.left() - insets.right(), screenRect.height() - insets.top() - insets.bottom());
    // Used only for the edge test below, as the height a window may leave free at the top.
    double topInset = std::max(24.0, insets.top());
    if (in.menuBarHeight)
        topInset = std::max(topInset, *in.menuBarHeight);

    bool dockVisible = false;
    bool menuBarSeen = false;
    std::vector<Candidate> candidates;
    for (const WindowInfo &info : in.windowInfo) {
        // A window without process, layer or bounds can't be judged. Other missing values get
        // defaults: opaque, on screen, unnamed.
        if (!info.ownerPid || !info.layer || !info.bounds)
            continue;
        const QString owner = info.ownerName.value_or(QStringLiteral("?"));
        const double alpha = info.alpha.value_or(1.0);
        const QRectF bounds = *info.bounds;
        if (*info.layer == WindowInfo::dockLayer && owner == QLatin1String("Dock")) {
            // A Dock counts only if more than 8 units show in both directions and it isn't almost
            // transparent, so a thin strip at the edge is ignored.
            const QRectF overlap = bounds.intersected(screenRect);
            if (overlap.width() > 8 && overlap.height() > 8 && alpha > 0.1)
                dockVisible = true;
            continue;
        }
        if (*info.layer == WindowInfo::menuBarLayer && owner == QLatin1String("Window Server")) {
            menuBarSeen = true;
            continue;
        }
        if (*info.layer != WindowInfo::normalLayer || *info.ownerPid == in.ownPid)
            continue;
        candidates.push_back({ owner, *info.ownerPid, info.name.value_or(QString()), *info.layer, bounds, alpha,
            info.onScreen.value_or(true), coverage(screenRect, { bounds }), coverage(safeRect, { bounds }) });
    }

    const auto key = [](const Candidate &c) { return std::max(c.coverFrame, c.coverSafe); };
    // Stable, so windows of equal coverage keep the order of the list.
    std::stable_sort(candidates.begin(), candidates.end(),
        [&](const Candidate &a, const Candidate &b) { return key(a) > key(b); });

    // The map iterates by process identifier, so this list records the processes by their best
    // window instead. The groups hold pointers into `candidates`, which must not change from here
    // on.
    std::vector<qint64> ownerOrder;
    std::map<qint64, std::vector<const Candidate *>> groups;
    for (const Candidate &c : candidates) {
        auto &group = groups[c.pid];
        if (group.empty())
            ownerOrder.push_back(c.pid);
        if (int(group.size()) < maxWindowsPerOwner)
            group.push_back(&c);
    }

    std::vector<OwnerUnion> unions;
    std::vector<QRectF> allWindows;
    for (qint64 pid : ownerOrder) {
        const auto &group = groups[pid];
        const std::vector<QRectF> rects = boundsOf(group);
        allWindows.insert(allWindows.end(), rects.begin(), rects.end());
        OwnerUnion u;
        u.owner = group.front()->owner;
        u.pid = pid;
        u.count = int(group.size());
        for (const QRectF &r : rects)
            u.bbox = u.bbox.isNull() ? r : u.bbox.united(r);
        u.unionArea = unionArea(rects);
        const double bboxArea = u.bbox.width() * u.bbox.height();
        // Tells a filled box from a merely spanned one: two 300x300 windows in opposite corners
        // span 1920x1080 but fill only about 0.09 of it.
        const double density = bboxArea > 0 ? u.unionArea / bboxArea : 0;
        u.coverFrame = coverage(screenRect, rects);
        u.coverSafe = coverage(safeRect, rects);
        const double fullHeightGap = std::abs(u.bbox.height() - screenRect.height());
        const double belowBarGap = std::abs(u.bbox.height() - (screenRect.height() - topInset));
        // The height may match the whole screen or the screen less the top inset: for 1080 and 24,
        // that is 1080 or 1056, each within one unit.
        u.exactEdges = near(u.bbox.left(), screenRect.left()) && near(u.bbox.width(), screenRect.width())
            && near(u.bbox.bottom(), screenRect.bottom()) && std::min(fullHeightGap, belowBarGap) < 1.0
            && density >= 0.9;
        unions.push_back(u);
    }

    // Processes are ranked by the larger of both covers, but the thresholds below read the
    // safe-area one. On a tie the earlier process stays.
    const OwnerUnion *best = nullptr;
    for (const OwnerUnion &u : unions) {
        if (!best || std::max(u.coverFrame, u.coverSafe) > std::max(best->coverFrame, best->coverSafe))
            best = &u;
    }
    const double cov = best ? best->coverSafe : 0;
    const bool anyEdges = std::any_of(unions.begin(), unions.end(), [](const OwnerUnion &u) { return u.exactEdges; });
    // One process alone can't make a split, so its value stays 0.
    const double split = unions.size() >= 2 ? coverage(safeRect, allWindows) : 0;

    QStringList fired;
    if (anyEdges)
        fired << QStringLiteral("edges");
    if (cov >= 0.99)
        fired << QStringLiteral("cover99");
    // A visible Dock leaves only the strict rules: a cover of 0.96 counts as full screen without a
    // Dock and not with one.
    if (dockVisible) {
        result.isFullScreen = anyEdges || cov >= 0.99;
    } else {
        if (cov >= 0.95)
            fired << QStringLiteral("cover95");
        if (unions.size() >= 2 && split >= 0.99)
            fired << QStringLiteral("split");
        result.isFullScreen = anyEdges || cov >= 0.95 || (unions.size() >= 2 && split >= 0.99);
    }

    QStringList firstCandidates;
    for (size_t i = 0; i < std::min<size_t>(5, candidates.size()); ++i)
        firstCandidates << QStringLiteral("%1/%2 %3 %4").arg(candidates[i].owner).arg(candidates[i].pid)
                               .arg(rectText(candidates[i].bounds)).arg(key(candidates[i]), 0, 'f', 3);
    const auto unionText = [](const OwnerUnion *u) {
        return u ? QStringLiteral("%1/%2 n=%3 safe=%4 edges=%5")
                       .arg(u->owner).arg(u->pid).arg(u->count).arg(u->coverSafe, 0, 'f', 3).arg(u->exactEdges)
                 : QStringLiteral("none");
    };
    // A frontmost process without candidate windows has no union and is reported as "none".
    const auto front = std::find_if(
        unions.begin(), unions.end(), [&](const OwnerUnion &u) { return u.pid == in.frontmostPid; });
    result.report = QStringLiteral("screen=%1 safe=%2 topInset=%3 menuBar=%4 dock=%5 best=[%6] front=%7[%8] "
                                   "rules=%9 split=%10 full=%11 candidates=[%12]")
                        .arg(rectText(screenRect), rectText(safeRect)).arg(topInset).arg(menuBarSeen)
                        .arg(dockVisible).arg(unionText(best), in.frontmostName)
                        .arg(unionText(front == unions.end() ? nullptr : &*front))
                        .arg(fired.join(QLatin1Char(',')), QString::asprintf("%.3f", split))
                        .arg(result.isFullScreen).arg(firstCandidates.join(QStringLiteral("; ")));
    return result;
}

} // namespace Tavelune
