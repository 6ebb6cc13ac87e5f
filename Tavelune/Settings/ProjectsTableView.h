#pragma once

#include "MoreUI/Helpers/MenuPopup.h"

#include <QListView>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

namespace Tavelune {

class ProjectsTableController;

// The list of the projects table. Return and Enter, Delete and Backspace,
// Alt and Up or Down, a press on a row's colour dot (or the menu key on the
// current row) and the drag of a row are handed to the closures its
// controller installs; a closure left empty makes its key do nothing. Drags
// are internal only and never remove a row by themselves: the drop reports
// where the row should go and the controller moves it.
class ProjectsTableView final : public QListView
{
    Q_OBJECT
public:
    // Where the pointer proposes a drop: above row `row` (row count: below
    // the last row), or on row `row`.
    struct DropProposal
    {
        int row = 0;
        bool onRow = false;
    };

    std::function<void()> onDeleteKey;
    std::function<void()> onReturnKey;
    // Alt and Up (-1) or Down (+1): the current row's project one place on.
    std::function<void(int by)> onMoveKey;
    // The row whose colour dot was pressed, the screen point below the dot
    // and whether the pointer or the keys pressed it.
    std::function<void(int row, const QPoint &globalBelowDot, MoreUI::MenuOpening opening)> onColorButton;
    // The dragged project of a drag from this view, none for any other drag.
    std::function<std::optional<QUuid>(const QMimeData *, const QObject *source)> draggedProjectId;
    // The row a proposed drop goes to.
    std::function<int(const DropProposal &)> retargetDrop;
    std::function<bool(const QUuid &, int row)> acceptDrop;

    explicit ProjectsTableView(QWidget *parent = nullptr);

    // The controller whose rows the view shows, for its accessible rows.
    ProjectsTableController *controller() const;
    void setController(ProjectsTableController *controller);

    // Opens the colour menu of `row` below its dot, as a press on the dot does.
    void pressColorButton(int row, MoreUI::MenuOpening opening);

    // The drop the pointer at `pos` (viewport coordinates) proposes.
    DropProposal dropProposal(const QPoint &pos) const;
    // The row above which the drop line is drawn now; none outside a drag.
    std::optional<int> dropLineRow() const { return m_dropLine; }

protected:
    bool event(QEvent *event) override; // Alt and Up or Down are the list's, not a shortcut's
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override; // tells the current row focused
    void mousePressEvent(QMouseEvent *event) override;
    // The menu key (or Shift+F10): the current row's colour menu.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override; // the colour dot's tooltip

private:
    std::optional<QUuid> dragged(const QDropEvent *event) const;
    void setDropLine(std::optional<int> row);
    void tellCurrentRowFocused();

    std::optional<int> m_dropLine;
    bool m_rowFocusPending = false;
    QPointer<ProjectsTableController> m_controller;
};

} // namespace Tavelune
