#pragma once

#include "Tavelune/Stats/TimerSession.h"
#include "Tavelune/StatsPanel/StatsTextStyle.h"

#include <QList>
#include <QString>

#include <optional>

namespace Tavelune {

// The column widths of the session ledger, measured once over all its lines
// so that the columns of every line align, and the measuring behind them:
// every distinct text is measured once per process with the digits face at
// the ledger's size, its width rounded up to a whole point. Main thread.
namespace StatsLedgerLayout {

struct Slots
{
    qreal time = 0;
    qreal plan = 0;
    qreal actual = 0;
    qreal delta = 0;

    friend bool operator==(const Slots &, const Slots &) = default;
};

// The font of every ledger text.
const StatsTextStyle &textStyle();
// The column between the planned and the actual duration: 3 × 0.618 × size.
qreal arrowWidth();
constexpr qreal columnSpacing = 22;
constexpr qreal rowHeight = 22;

// Whether the session counts against a plan: not legacy, planned 1 s or more.
bool hasPlan(const TimerSession &session);
// Active minus planned seconds, none without a plan.
std::optional<qint64> delta(const TimerSession &session);
// The clock text of a session's start ("9:05 AM", "09:05").
QString clockText(const TimerSession &session);

qreal width(const QString &text);
// One space-free part of a duration text, its number and unit size / 12 apart.
qreal durationPartWidth(const QString &part);
// Its parts size / 6 apart.
qreal durationWidth(const QString &text);

// The em dash without a plan, "0min" within a minute of the plan, otherwise
// the difference with "+" or the minus sign (U+2212).
QString deltaText(std::optional<qint64> delta);

// Each slot 1 point wider than its widest text, 0 when nothing is in it.
Slots slotsFor(const QList<TimerSession> &sessions);
// The delta slot widened so that the running row's status text, which spans
// plan, arrow, actual, one column spacing and delta, fits.
Slots slotsFittingLiveStatus(const Slots &widths);
// The slots widened for the running row, measured on what it shows: its start
// time, and its status across the duration and delta columns.
Slots slotsFittingLiveRow(const Slots &widths, const TimerSession &running);
// What the running row's status spans.
qreal liveStatusWidth(const Slots &widths);

} // namespace StatsLedgerLayout

} // namespace Tavelune
