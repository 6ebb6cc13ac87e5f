#pragma once

#include "Tavelune/Stats/StatsProject.h"
#include "Tavelune/StatsPanel/StatsLedgerLayout.h"
#include "Tavelune/StatsPanel/StatsLiveSession.h"

#include <QColor>
#include <QRectF>

#include <optional>

class QPainter;

namespace Tavelune {

struct FocusPalette;

// One line of the session ledger as it is painted: a recorded session with
// its start time, planned and actual duration, delta and project, or the
// running session with its start time, status and project. Titles are
// painted as plain text. Two lines that show the same compare equal.
struct StatsLedgerRow
{
    TimerSession session;
    std::optional<StatsProject> project;
    StatsLedgerLayout::Slots widths;
    bool live = false;
    bool paused = false; // of a live line
    bool reservesActionsSlot = false;
    bool increasedContrast = false;
    bool noColor = false;

    friend bool operator==(const StatsLedgerRow &, const StatsLedgerRow &) = default;

    static constexpr qreal projectMinWidth = 60;
    static constexpr qreal dotSize = 5;
    static constexpr qreal actionsReserve = 24;

    // The colours of the duration columns and of the delta.
    QColor kindColor(const FocusPalette &palette) const;
    QColor deltaColor(const FocusPalette &palette) const;
    qreal opacity() const;
    // Where the duration columns stand, for the no-colour outline of breaks.
    QRectF durationsRect(const QRectF &line) const;
    // Whether breaks get the dashed outline.
    bool outlined() const { return noColor && !live && session.type == SessionType::break_; }
    QString projectTitle() const;
    QString accessibilityLabel() const;

    // `line` is the row's rectangle without its horizontal padding.
    void paint(QPainter &painter, const QRectF &line, const FocusPalette &palette) const;
};

} // namespace Tavelune
