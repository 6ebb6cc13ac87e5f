#pragma once

#include "Tavelune/Stats/DailyStats.h"
#include "Tavelune/StatsPanel/StatsAccessibleElements.h"
#include "Tavelune/StatsPanel/StatsCard.h"

namespace Tavelune {

// The selected day's four headline figures in fixed columns under small
// captions: focus time, break time, focus/break session counts and extra
// focus (a dash when the day has none to count). Empty figures are muted.
// Each column is one accessible element with a spoken value.
class StatsSummaryView final : public StatsCard, public StatsAccessibleElements
{
    Q_OBJECT
public:
    explicit StatsSummaryView(QWidget *parent = nullptr);

    // Repaints only when the figures changed.
    void setDaily(const DailyStats &daily);
    const DailyStats &daily() const { return m_daily; }

    static constexpr qreal captionHeight = 12;
    static constexpr qreal rowSpacing = 4;
    static constexpr qreal valueHeight = 28;
    static constexpr qreal columnWidths[4] = { 93, 79, 72, 79 };

    QSize sizeHint() const override;
    // The left edge of each column in the content, spread by equal gaps.
    std::array<qreal, 4> columnLefts() const;

    int accessibleElementCount() const override { return 4; }
    StatsAccessibleElement accessibleElement(int index) const override;

protected:
    void paintContent(QPainter &painter) override;

private:
    DailyStats m_daily;
};

} // namespace Tavelune
