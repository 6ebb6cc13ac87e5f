#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include <QUuid>

#include <functional>
#include <optional>

namespace Tavelune {

// How a title edit ended, as the table's controller needs it.
enum class TitleEditEnd { returnKey, tab, backtab, elsewhere };

// One row of the projects table: the colour dot (a button the view opens the
// colour menu from), the title, the archived tag and the drag handle, with a
// separator line under the row. The title is edited in a line edit; the end
// of an edit and its cancel (Escape) go to the callbacks with the row's
// identifier, never through the model's setData. The editor's text is set
// only when the editor is made, so a refresh of the row while the user types
// keeps what was typed.
class ProjectTableCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 24;
    static constexpr double dotDiameter = 10;
    static constexpr double archivedOpacity = 0.65;

    std::function<void(const QUuid &, const QString &title, TitleEditEnd)> onEditEnd;
    std::function<void(const QUuid &)> onEditCancel;

    explicit ProjectTableCellDelegate(QObject *parent = nullptr);

    // The 20-point square of the colour button in a row.
    static QRect colorButtonRect(const QRect &row);
    // Where the title is drawn and edited.
    static QRect titleRect(const QRect &row, bool archived, const QFont &tagFont);

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override { }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void updateEditorGeometry(
        QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The open title editor and the identifier of its row, if any.
    QWidget *activeEditor() const { return m_editor; }
    std::optional<QUuid> editingId() const;
    // End the open edit as a click elsewhere would, or as Escape does.
    void commitActiveEditing();
    void cancelActiveEditing();

    // A press of the mouse takes the focus from the editor before the press
    // reaches the view; the end of the edit waits for the view to say what
    // the press was for (at the latest until the next turn of the loop).
    // keepEditing(): the press was on the edited row's colour dot, so the
    // editor gets the focus back and the edit goes on. Both return at once
    // when no end is waiting.
    void endPendingEditing();
    void keepEditing();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void endEditing(QWidget *editor, TitleEditEnd how);
    void cancelEditing(QWidget *editor);

    mutable QPointer<QWidget> m_editor;
    QPointer<QWidget> m_pendingEnd;
};

} // namespace Tavelune
