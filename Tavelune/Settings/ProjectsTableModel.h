#pragma once

#include "Tavelune/Settings/ProjectsTableRowItem.h"

#include <QAbstractListModel>
#include <QList>

#include <optional>

namespace Tavelune {

// The rows of the projects table. A new row list is applied as a difference of
// row identifiers (a moved row is one removal and one insertion), so the view
// keeps its editor, selection and scroll position on rows that stay; rows
// that stay but changed are announced with dataChanged only.
class ProjectsTableModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    // The pasteboard type of a dragged row; it holds the project's identifier.
    static constexpr auto rowMimeType = "com.Quorvane.taveluneB2.project-row";

    enum Role { idRole = Qt::UserRole + 1, colorRole, archivedRole, draftRole };

    // Offsets of one apply(): removals in the old list, insertions in the new.
    struct Change
    {
        QList<int> removed;
        QList<int> inserted;
    };

    explicit ProjectsTableModel(QObject *parent = nullptr);

    const QList<ProjectsTableRowItem> &rows() const { return m_rows; }
    std::optional<int> rowIndex(const QUuid &id) const;

    // Replaces every row without a difference (the first load).
    void reset(const QList<ProjectsTableRowItem> &rows);
    Change apply(const QList<ProjectsTableRowItem> &rows);
    void replaceRow(int row, const ProjectsTableRowItem &item);
    // Moves a row so that it ends at index `to` of the resulting list.
    void moveRow(int from, int to);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }

private:
    QList<ProjectsTableRowItem> m_rows;
};

// The offsets of an ordered difference of identifiers (longest common
// subsequence, no move detection).
ProjectsTableModel::Change identifierDifference(const QList<QUuid> &from, const QList<QUuid> &to);

} // namespace Tavelune
