#pragma once

#include "Tavelune/Stats/TimerSession.h"
#include "Vodoziriru/Extensions/Calendar.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Tavelune {

// The span of whole hours the day rhythm track stands for and the hours that
// get a label; the first tick is the start and the last the end.
struct StatsRhythmAxis
{
    QDateTime start;
    QDateTime end;
    std::vector<QDateTime> ticks;

    // The instant `hour` elapsed hours after the day's start (so the ticks of
    // a daylight-saving day are whole elapsed hours).
    static QDateTime hourDate(int hour, const QDateTime &dayStart, const Vodoziriru::Calendar &calendar);
    // At least 8 to 20, widened to whole hours around the sessions' times.
    static std::pair<int, int> hourRange(
        const QList<TimerSession> &finished, const QDateTime &dayStart, const Vodoziriru::Calendar &calendar);
    // The span widened until a tick step of 1, 2, 3, 4 or 6 hours leaves
    // `minTickSpacing` points between labels in `width`; only the two ends when none does.
    static StatsRhythmAxis make(std::pair<int, int> hours, qreal width, qreal minTickSpacing,
        const QDateTime &dayStart, const Vodoziriru::Calendar &calendar);

    // Seconds from start to end, at least 1.
    qreal spanSeconds() const { return std::max<qreal>(1, start.secsTo(end)); }
};

// One label of the hour scale: its position in the tick list, the left edge
// of its box, its text and how the text sits in the box.
struct StatsHourTick
{
    int id = 0;
    qreal x = 0;
    QString text;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The first label starts at the left edge, the last ends at the right edge,
// inner ones are centred on their hour; none for a width of 0 or less.
std::vector<StatsHourTick> hourTicks(const StatsRhythmAxis &axis, qreal width, qreal labelWidth,
    const std::function<QString(const QDateTime &)> &label);

// Where a finished session's bar lies on the track: its left edge, its width
// (at least 2 points, never past the right edge) and the width of its
// overtime end (focus sessions past their plan only).
struct StatsRhythmBar
{
    qreal x = 0;
    qreal width = 0;
    qreal overtime = 0;

    static StatsRhythmBar place(const TimerSession &session, const StatsRhythmAxis &axis, qreal trackWidth);
};

// Hover bookkeeping for elements that report enter and leave: a leave clears
// the state only when it still names that element, so a late leave keeps a
// newer enter.
void setHoveredID(std::optional<QUuid> &state, const QUuid &id, bool hovering);

} // namespace Tavelune
