#pragma once

#include "Tavelune/Stats/TrendPeriodSummary.h"
#include "Tavelune/Stats/TrendPoint.h"
#include "Tavelune/StatsPanel/StatsAccessibleElements.h"
#include "Tavelune/StatsPanel/StatsCard.h"
#include "Tavelune/StatsPanel/StatsDetailLine.h"

#include "MoreUI/Helpers/MenuPopup.h"

#include <QLocale>
#include <QRectF>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace Tavelune {

class StatsTrendPeriodStore;

// The daily focus and break time of the last 7, 30 or 90 days as a row of
// small stacked bars under a header: on the left the period menu, on the
// right the period's totals and average per day, or the hovered day's own
// figures. Dots under the bars mark the selected day and today, a thin line
// the average; a click on a bar asks for its day to be selected.
class StatsTrendsView final : public StatsCard, public StatsAccessibleElements
{
    Q_OBJECT
public:
    explicit StatsTrendsView(StatsTrendPeriodStore &periodStore, QWidget *parent = nullptr);

    static constexpr qreal headerHeight = 14;
    static constexpr qreal headerSpacing = 6;
    static constexpr qreal fieldTop = 22; // below the header and 8 points of space
    static constexpr qreal fieldHeight = 49;
    static constexpr qreal markerSize = 4;

    QSize sizeHint() const override { return { 366, int(2 * verticalPadding + 71) }; }

    // One point per day, oldest first; repaints only when something shown changed.
    void setPoints(const std::vector<TrendPoint> &points);
    void setSelectedKey(const QString &key);
    void setTodayKey(const QString &key);

    // The last period's worth of points.
    std::span<const TrendPoint> visibleDays() const;
    TrendPeriodSummary summary() const;
    qint64 maxDaySeconds() const;
    std::optional<QString> hoveredKey() const { return m_hovered; }
    QString periodTitle() const;
    QRectF fieldRect() const;
    QRectF periodMenuRect() const;
    // The header's right part: the hovered day's items, or the widest summary level that fits.
    std::vector<StatsDetailItem> headerItems(qreal available) const;
    std::vector<StatsDetailItem> summaryItems(int level) const;
    QString summaryAccessibilityLabel() const;

    // Day and abbreviated month in the order of the locale's short date ("Mar 10", "10 мар.").
    static QString dayText(const QDate &date, const QLocale &locale = QLocale());

    // The title, a bar for each day, then the summary line.
    // The title, the bars, then the summary line while it says something.
    int accessibleElementCount() const override
    {
        return int(visibleDays().size()) + (summary().activeDays >= 1 ? 2 : 1);
    }
    StatsAccessibleElement accessibleElement(int index) const override;
    void activateAccessibleElement(int index) override;

Q_SIGNALS:
    void selectRequested(const QString &dayKey);

protected:
    void paintContent(QPainter &painter) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::optional<int> dayIndexAt(const QPointF &point) const;
    QRectF barRect(int index) const;
    void openPeriodMenu(MoreUI::MenuOpening opening);
    void paintBar(QPainter &painter, int index, const TrendPoint &point, qint64 maxSec) const;

    StatsTrendPeriodStore &m_periodStore;
    std::vector<TrendPoint> m_points;
    QString m_selectedKey;
    QString m_todayKey;
    std::optional<QString> m_hovered;
    bool m_periodHovered = false;
};

} // namespace Tavelune
