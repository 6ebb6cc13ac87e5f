#pragma once

#include "Tavelune/StatsPanel/RibbonItem.h"
#include "Tavelune/StatsPanel/StatsAccessibleElements.h"

#include "MoreUI/Helpers/AccessibleAnnouncer.h"

#include <QWidget>

#include <optional>
#include <vector>

class QVariantAnimation;

namespace MoreUI {
class StyledButton;
}

namespace Tavelune {

class StatsPanelViewModel;

// The date ribbon at the top of the statistics page: day cells with month
// labels from the first day with sessions up to today, scrolled sideways,
// and a go-to-today button after it. A click selects the day for the whole
// page; the ribbon keeps the selection in view, marks days with sessions,
// weekends, today and the hovered day. Older days are drawn 60 at a time as
// the user scrolls back towards them, behind a blank of the same width, so
// the row's width and scroll positions never change.
class StatsDateHeaderView final : public QWidget, public StatsAccessibleElements
{
    Q_OBJECT
public:
    explicit StatsDateHeaderView(StatsPanelViewModel &model, QWidget *parent = nullptr);
    ~StatsDateHeaderView() override;

    static constexpr qreal height_ = 26;
    static constexpr qreal ribbonWidth = 336;
    static constexpr qreal buttonGap = 4;
    static constexpr qreal buttonSize = 26;

    QSize sizeHint() const override { return { int(ribbonWidth + buttonGap + buttonSize), int(height_) }; }

    // What the ribbon shows: the whole row, the drawn part and the scroll position.
    const RibbonItems &fullItems() const { return m_full; }
    RibbonItems drawnItems() const;
    int drawnFrom() const;
    qreal contentWidth() const { return m_lefts.empty() ? 0 : m_lefts.back(); }
    qreal scrollOffset() const { return m_offset; }
    void scrollTo(qreal offset); // as the user does, no animation
    const QString &todayKey() const { return m_todayKey; }
    std::optional<QString> hoveredKey() const { return m_hovered; }
    bool todayVisible() const { return m_todayVisible; }
    bool goTodayShown() const;
    MoreUI::StyledButton &goTodayButton() const { return *m_goToday; }
    const MoreUI::AccessibleAnnouncer &announcer() const { return m_announcer; }
    // The horizontal range of an item's cell in the ribbon's coordinates.
    QRectF cellRect(int index) const;
    int itemAt(qreal x) const;

    // Letter spacing of the month labels, so three upper-case letters fit 25 points.
    static qreal monthTracking();

    // The drawn day cells; month labels are left out.
    int accessibleElementCount() const override { return int(m_drawnDays.size()); }
    StatsAccessibleElement accessibleElement(int index) const override;
    void activateAccessibleElement(int index) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void rebuild();
    void select(const QString &key);
    void goToToday();
    void scrollToKey(const QString &key, bool animated);
    void setOffset(qreal offset);
    void realizeMore();
    void indexDrawnDays();
    void probe();
    void announce(const QString &text);
    bool animate() const;

    StatsPanelViewModel &m_model;
    QString m_todayKey;
    RibbonItems m_full;
    std::vector<qreal> m_lefts; // left edge of every item, then the row's width
    QString m_ribbonId;
    quint64 m_generation = 0;
    int m_previewStart = 0;
    struct Realized
    {
        quint64 generation = 0;
        int from = 0;
    };
    std::optional<Realized> m_realized;
    std::vector<int> m_drawnDays; // positions of the drawn day items
    bool m_todayVisible = true;
    std::optional<QString> m_hovered;
    bool m_suppressScroll = false;
    bool m_appeared = false;
    QString m_selectedKey;
    qreal m_offset = 0;
    QVariantAnimation *m_scroll;
    MoreUI::StyledButton *m_goToday;
    MoreUI::AccessibleAnnouncer m_announcer;
};

} // namespace Tavelune
