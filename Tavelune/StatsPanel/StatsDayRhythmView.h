#pragma once

#include "Tavelune/StatsPanel/StatsAccessibleElements.h"
#include "Tavelune/StatsPanel/StatsCard.h"
#include "Tavelune/StatsPanel/StatsDaySnapshot.h"
#include "Tavelune/StatsPanel/StatsDetailLine.h"
#include "Tavelune/StatsPanel/StatsRhythmAxis.h"

#include <optional>

namespace Tavelune {

// When the selected day's finished sessions took place: one track over whole
// hours of the day with a bar per session at its start, as long as its active
// time (focus past its plan ends in the overtime colour; cancelled ones are
// faint), an hour scale below and a header whose detail line describes the
// day, or the session under the pointer. Without colour differentiation,
// breaks get a dashed outline and cancelled sessions a diagonal stroke.
class StatsDayRhythmView final : public StatsCard, public StatsAccessibleElements
{
    Q_OBJECT
public:
    explicit StatsDayRhythmView(QWidget *parent = nullptr);

    static constexpr qreal headerHeight = 14;
    static constexpr qreal trackTop = 22; // below the header and 8 points of space
    static constexpr qreal trackHeight = 30;
    static constexpr qreal scaleHeight = 16;

    void setDay(const StatsDaySnapshot &day);
    const std::optional<QUuid> &hovered() const { return m_hovered; }

    QSize sizeHint() const override { return { 366, int(2 * verticalPadding + 68) }; }

    // The day's sessions that have an active time, in the day's order.
    QList<TimerSession> finishedSessions() const;
    StatsRhythmAxis axis() const;
    std::vector<StatsDetailItem> detailItems() const;
    static QString spokenValue(const TimerSession &session);
    // The widest hour label of the day, rounded up; measured once.
    static qreal hourLabelWidth();
    static qreal minTickSpacing() { return std::max<qreal>(hourLabelWidth() + 12, 44); }
    static QString hourLabel(const QDateTime &tick);

    int accessibleElementCount() const override { return int(finishedSessions().size()); }
    StatsAccessibleElement accessibleElement(int index) const override;

protected:
    void paintContent(QPainter &painter) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF trackRect() const;
    QRectF barRect(const StatsRhythmBar &bar) const;
    std::optional<QUuid> sessionAt(const QPointF &point) const;
    void setHovered(const std::optional<QUuid> &id);

    StatsDaySnapshot m_day;
    std::optional<QUuid> m_hovered;
};

} // namespace Tavelune
