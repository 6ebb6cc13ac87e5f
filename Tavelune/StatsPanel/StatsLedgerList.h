#pragma once

#include "Tavelune/MainWindow/ConfirmationAlert.h"
#include "Tavelune/StatsPanel/StatsAccessibleElements.h"
#include "Tavelune/StatsPanel/StatsLedgerRow.h"

#include "MoreUI/Helpers/MenuPopup.h"

#include <QList>
#include <QWidget>

#include <optional>

class QMenu;

namespace Tavelune {

class ProjectsModel;
class StatsElementKeys;
class StatsPanelViewModel;

// The scrolling part of the session ledger: the running session's line on
// top, then the listed sessions, each 22 points high, every other one on a
// faint stripe. The hovered recorded line is highlighted and shows an actions
// button at its trailing end; that button and a secondary click open the row
// menu, which reassigns the session to a project or asks to delete it; by
// keys, the menu key or Space opens the menu of the focused line. A deletion
// is confirmed first, naming the session. Lines are painted; each is an accessible
// element. Main thread.
class StatsLedgerList final : public QWidget, public StatsAccessibleElements
{
    Q_OBJECT
public:
    static constexpr qreal horizontalPadding = 8;
    static constexpr QSizeF actionsButtonSize { 18, 22 };

    StatsLedgerList(StatsPanelViewModel &model, ProjectsModel &projects, QWidget *parent = nullptr);

    // The live line first when there is one; repaints only when a line changed.
    void setRows(const QList<StatsLedgerRow> &rows);
    const QList<StatsLedgerRow> &rows() const { return m_rows; }
    const std::optional<QUuid> &hoveredRowId() const { return m_hovered; }
    // Lines flagged as hovered, with the actions slot reserved.
    StatsLedgerRow shownRow(int index) const;

    QRectF rowRect(int index) const;
    QRectF actionsButtonRect(int index) const;
    std::optional<int> rowAt(const QPointF &point) const;
    // The stripe and hover background of a line, none when clear.
    std::optional<qreal> backgroundOpacity(int index) const;

    // The reassign submenu and, unless the session is running, delete.
    QMenu *makeRowMenu(const TimerSession &session);
    // Asks, then deletes the session with its undo step and marks the data changed.
    void confirmDelete(const TimerSession &session);
    void setAlertSound(ConfirmationAlert::Sound sound) { m_alertSound = std::move(sound); }

    QSize sizeHint() const override;

    int accessibleElementCount() const override { return int(m_rows.size()); }
    StatsAccessibleElement accessibleElement(int index) const override;
    // The press action of a recorded line opens its menu.
    void activateAccessibleElement(int index) override;
    // The line the keys are on while the list has the focus.
    std::optional<int> focusedRow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void setHovered(const std::optional<QUuid> &id);
    void openMenu(int index, const QPoint &globalPos, MoreUI::MenuOpening opening);

    StatsPanelViewModel &m_model;
    ProjectsModel &m_projects;
    StatsElementKeys *m_keys = nullptr; // a child
    QList<StatsLedgerRow> m_rows;
    std::optional<QUuid> m_hovered;
    bool m_buttonHovered = false;
    ConfirmationAlert::Sound m_alertSound = &ConfirmationAlert::playAlertSound;
};

} // namespace Tavelune
