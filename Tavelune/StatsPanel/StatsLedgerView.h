#pragma once

#include "Tavelune/StatsPanel/StatsAccessibleElements.h"
#include "Tavelune/StatsPanel/StatsCard.h"
#include "Tavelune/StatsPanel/StatsDetailLine.h"
#include "Tavelune/StatsPanel/StatsLedgerFilterOption.h"
#include "Tavelune/StatsPanel/StatsLedgerRow.h"

#include "MoreUI/Helpers/MenuPopup.h"
#include "MoreUI/Painting/AnimatedValue.h"

#include <QList>

#include <optional>

class QMenu;
class QScrollArea;

namespace Tavelune {

class ProjectsModel;
class StatsLedgerList;
class StatsPanelViewModel;

// The statistics page's list of the selected day's sessions: a header with
// the filter menu (focus, breaks, cancelled) and the average focus session,
// then a note when there is nothing to list, or the scrolling list with the
// running session on top and the finished sessions newest first. Selecting
// another day scrolls the list back to its top. Main thread.
class StatsLedgerView final : public StatsCard, public StatsAccessibleElements
{
    Q_OBJECT
public:
    static constexpr qreal contentHeight = 154;
    static constexpr qreal headerHeight = 14;
    static constexpr qreal headerSpacing = 8;
    static constexpr qreal listHeight = 132;

    StatsLedgerView(StatsPanelViewModel &model, ProjectsModel &projects, QWidget *parent = nullptr,
        const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());

    QSize sizeHint() const override { return { 366, int(2 * verticalPadding + contentHeight) }; }

    // The day's sessions, oldest first, and its key; the rest comes from the model.
    void setDay(const QList<TimerSession> &sessions, const QString &dateKey);
    // Reads the live session, the hidden options and the projects again.
    void refresh();

    // Newest first, through the filter.
    static QList<TimerSession> listedSessions(
        const QList<TimerSession> &sessions, const QSet<StatsLedgerFilterOption> &hidden);
    static std::optional<StatsLiveSession> shownLive(
        const std::optional<StatsLiveSession> &live, const QSet<StatsLedgerFilterOption> &hidden);
    static std::optional<QString> emptyNoteKey(const QList<TimerSession> &daySessions,
        const QList<TimerSession> &listed, bool hasLive, const QString &dateKey, const QString &todayKey);
    static std::vector<StatsDetailItem> averageSessionItems(const QList<TimerSession> &listed);
    static QString filterAccessibilityValue(const QSet<StatsLedgerFilterOption> &hidden);

    const std::optional<QString> &noteKey() const { return m_noteKey; }
    qreal noteProgress() const { return m_note.value(); }
    StatsLedgerList *list() const { return m_list; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QRectF filterMenuRect() const;
    std::vector<StatsDetailItem> averageItems() const { return m_average; }
    QMenu *makeFilterMenu();

    // The title, the average when there is one, the note when there is one.
    int accessibleElementCount() const override
    {
        return 1 + (m_average.empty() ? 0 : 1) + (m_noteKey ? 1 : 0);
    }
    StatsAccessibleElement accessibleElement(int index) const override;
    void activateAccessibleElement(int index) override;

protected:
    void paintContent(QPainter &painter) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOutList();
    void applyScrollerLook();
    void openFilterMenu(MoreUI::MenuOpening opening);

    StatsPanelViewModel &m_model;
    ProjectsModel &m_projects;
    QList<TimerSession> m_sessions;
    QString m_dateKey;
    bool m_hasDay = false;
    std::optional<QString> m_noteKey;
    std::vector<StatsDetailItem> m_average;
    MoreUI::AnimatedValue m_note;
    QScrollArea *m_scroll;
    StatsLedgerList *m_list;
    bool m_menuHovered = false;
};

} // namespace Tavelune
