#pragma once

#include "Tavelune/StatsPanel/StatsDurationText.h"

#include <QColor>
#include <QString>

#include <vector>

class QPainter;

namespace Tavelune {

struct FocusPalette;

// One item of a detail line; texts are shown as given, durations in whole
// seconds through formatDuration().
struct StatsDetailItem
{
    enum class Kind { range, duration, extra, word, sessionCounts, labeled };

    Kind kind = Kind::word;
    QString text; // range start, word, label
    QString end; // range end
    qint64 value = 0; // seconds, or the focus count
    qint64 breaks = 0; // the break count
    QColor color;

    static StatsDetailItem range(QString start, QString end) { return { Kind::range, start, end, 0, 0, {} }; }
    static StatsDetailItem duration(qint64 seconds, QColor color)
    {
        return { Kind::duration, {}, {}, seconds, 0, color };
    }
    static StatsDetailItem extra(qint64 seconds) { return { Kind::extra, {}, {}, seconds, 0, {} }; }
    static StatsDetailItem word(QString text) { return { Kind::word, text, {}, 0, 0, {} }; }
    static StatsDetailItem sessionCounts(qint64 focus, qint64 breaks)
    {
        return { Kind::sessionCounts, {}, {}, focus, breaks, {} };
    }
    static StatsDetailItem labeled(QString label, qint64 seconds, QColor color)
    {
        return { Kind::labeled, label, {}, seconds, 0, color };
    }

    friend bool operator==(const StatsDetailItem &, const StatsDetailItem &) = default;
};

// A line of small details: the items in order, each after a middle dot
// (secondary text at 50 %, 68 % under increased contrast) padded by a third
// of the style's size, in the secondary text colour unless an item names its
// own, on one line at its natural width.
namespace StatsDetailLine {

std::vector<StatsTextRun> layout(const std::vector<StatsDetailItem> &items, const StatsTextStyle &style,
    const FocusPalette &palette, bool increasedContrast, qreal left = 0);
qreal width(const std::vector<StatsDetailItem> &items, const StatsTextStyle &style);
// Draws the line with the shared palette and contrast, from `left` on `baseline`.
void paint(QPainter &painter, const std::vector<StatsDetailItem> &items, const StatsTextStyle &style,
    qreal left, qreal baseline);

} // namespace StatsDetailLine

} // namespace Tavelune
