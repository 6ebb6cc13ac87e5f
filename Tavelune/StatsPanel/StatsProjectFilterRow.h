#pragma once

#include "Tavelune/MainWindow/ConfirmationAlert.h"
#include "Tavelune/StatsPanel/ChipDrag.h"
#include "Tavelune/StatsPanel/StatsProjectChip.h"

#include "MoreUI/Painting/AnimatedValue.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QMenu;

namespace Tavelune {

class ProjectsModel;
class StatsElementKeys;
class StatsProjectFilterSelection;

// The statistics page's row of project filter chips: All, one chip per active
// project and the Free Flow chip at its slot, on a rounded track that scrolls
// sideways when the chips are wider than the row. A click selects the chip's
// filter and the highlight slides to it. Project chips offer rename (in a
// popover below the chip), archive and delete; project chips and the Free
// Flow chip can be dragged sideways, moved by Alt and an arrow while focused,
// or moved by assistive tools, to reorder the projects and the Free Flow
// entry, with undo. Titles are painted as plain text, a long one cut short
// with an ellipsis. Every chip is an accessible button. Main thread.
class StatsProjectFilterRow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 17;
    // A press that moves this far sideways starts a drag instead of a click.
    static constexpr double dragThreshold = 4;
    // A longer title is cut short with an ellipsis at this width.
    static constexpr double maxTitleWidth = 120;
    // A row a little too wide cuts its long titles further, down to this width.
    static constexpr double minFittedTitleWidth = 56;

    StatsProjectFilterRow(StatsProjectFilterSelection &model, ProjectsModel &projects,
        QWidget *parent = nullptr, const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());
    ~StatsProjectFilterRow() override;

    const QList<StatsProjectChip> &chipList() const { return m_chips; }
    // The first chip whose filter is the current one.
    std::optional<QString> selectedChipID() const;
    const std::optional<QString> &hovered() const { return m_hovered; }
    const std::optional<ChipDrag> &drag() const { return m_drag; }
    double dragTranslation() const { return m_dragTranslation; }
    const std::optional<QUuid> &renaming() const { return m_renaming; }
    MoreUI::PopoverWindow *renamePopover() const { return m_renamePopover; }
    double scrollOffset() const { return m_scroll; }
    // Whether the chips are wider than the row, which then fades at the edge
    // where more chips lie out of sight.
    bool scrolls() const;

    // A chip's recorded frame in the row's content, and where it is drawn in the widget now.
    std::optional<QRectF> recordedFrame(const QString &chipID) const;
    QRectF drawnRect(const QString &chipID) const;
    // The selection highlight in the widget, none when no chip is selected.
    std::optional<QRectF> highlightRect() const;
    QString chipTitle(const StatsProjectChip &chip) const;
    // The chip's title as painted: cut short with an ellipsis where it does not fit.
    QString shownTitle(const QString &chipID) const;

    // --- reordering
    // The chips that can be dragged and moved: all but All, in order.
    QList<StatsProjectChip> reorderableChips() const;
    double chipOffset(const QString &chipID) const;
    bool isDragged(const QString &chipID) const;
    // The gesture of a pressed chip: its sideways translation, and the x of its
    // start and present location in the row's content.
    void dragChanged(double translation, double startX, double locationX, const QString &chipID);
    void dragEnded(double translation, const QString &chipID);
    // One place left (-1) or right (+1); nothing past either end.
    void moveChip(const QString &chipID, int by);

    // --- the chip's own actions
    void selectChip(const QString &chipID);
    // The rename, archive and delete menu of a project chip; null for other chips.
    QMenu *makeMenu(const QString &chipID);
    // Opens the rename popover of a project's chip on the next turn.
    void beginRename(const QUuid &projectId);
    void setAlertSound(ConfirmationAlert::Sound sound) { m_alertSound = std::move(sound); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Layout
    {
        QString chipID;
        QRectF frame; // in the row's content
        QString shownTitle; // as painted: cut with an ellipsis where it does not fit
    };

    void refresh();
    void relayout();
    void paintChips(QPainter &painter) const;
    const Layout *layoutOf(const QString &chipID) const;
    std::optional<QString> chipAt(QPointF widgetPos) const;
    const StatsProjectChip *chipNamed(const QString &chipID) const;
    double contentWidth() const;
    void setScroll(double offset);
    void scrollToSelection();
    void setHovered(bool hovering, const QString &chipID);
    MoreUI::AnimatedValue &animated(QHash<QString, MoreUI::AnimatedValue *> &values, const QString &chipID);
    MoreUI::Animation spring(double response) const;
    void refreshHighlight(bool animate);

    void openRename(const QUuid &projectId);
    void closeRename();

    std::optional<ChipDrag> makeDrag(double startX, const QString &chipID) const;
    void updateDrag(double locationX);
    void finishDrag();
    void commitDrop(const ChipDrag &drag, bool orderChanged);
    void applyOrderWithFreeFlow(const QList<std::optional<QUuid>> &order);
    // Where each chip is drawn now, kept over a change of order so that the
    // chips move from there to their new places.
    QHash<QString, double> drawnPositions() const;
    void settleFrom(const QHash<QString, double> &drawnBefore);
    void refreshShifts();

    StatsProjectFilterSelection &m_model;
    ProjectsModel &m_projects;
    const MoreUI::AnimationClock &m_clock;
    StatsElementKeys *m_keys = nullptr; // a child
    QList<StatsProjectChip> m_chips;
    QList<Layout> m_layout;
    double m_naturalWidth = 0; // the chips at titles up to maxTitleWidth
    QImage m_fadeLayer; // reused by the paints of a row with chips out of sight
    QHash<QString, QRectF> m_frames; // recorded outside drags; entries are never removed
    std::optional<QString> m_hovered;
    std::optional<QString> m_pointerChip; // the chip under the pointer at the last move
    std::optional<ChipDrag> m_drag;
    double m_dragTranslation = 0;
    std::optional<QUuid> m_renaming;
    QPointer<MoreUI::PopoverWindow> m_renamePopover;
    QWidget *m_renameAnchor;
    double m_scroll = 0;
    bool m_appeared = false;
    std::optional<QString> m_highlightChip; // the chip the highlight last went to
    MoreUI::AnimatedValue m_highlightX;
    MoreUI::AnimatedValue m_highlightWidth;
    QHash<QString, MoreUI::AnimatedValue *> m_hover; // 0...1 per chip
    QHash<QString, MoreUI::AnimatedValue *> m_offsets; // sideways, per chip but the dragged one
    std::optional<QString> m_pressedChip;
    double m_pressX = 0;
    ConfirmationAlert::Sound m_alertSound = &ConfirmationAlert::playAlertSound;
};

} // namespace Tavelune
