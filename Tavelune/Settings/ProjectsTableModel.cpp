/*
 * Keeps the table's rows and turns each new list into the smallest set of row removals and
 * insertions, followed by change notices for rows that stay. The difference looks at identifiers
 * only, while the notices compare whole items, so a draft that becomes a project under the same
 * identifier is a changed row, not a new one. Dragging offers active projects alone, as an
 * identifier in text form.
 */
#include "Tavelune/Settings/ProjectsTableModel.h"

#include <QMimeData>

#include <vector>

namespace Tavelune {

// Walks both lists from the front, using the table to choose the step that keeps the most common
// rows. From A, B, C to B, A, C it inserts at 0 and removes at 1: B is moved, A and C stay. Both
// offset lists come out ascending, which apply() relies on.
ProjectsTableModel::Change identifierDifference(const QList<QUuid> &from, const QList<QUuid> &to)
{
    const qsizetype n = from.size();
    const qsizetype m = to.size();
    // lcs[i][j]: the longest common subsequence of from[i..] and to[j..].
    std::vector<std::vector<int>> lcs(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the ends backwards, since each cell needs its neighbours below and to the right;
    // the extra row and column of zeros stand for an exhausted list.
    for (qsizetype i = n - 1; i >= 0; --i) {
        for (qsizetype j = m - 1; j >= 0; --j)
            lcs[i][j] = from[i] == to[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
    ProjectsTableModel::Change change;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && from[i] == to[j]) {
            ++i;
            ++j;
        } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
            change.inserted.push_back(int(j++));
        } else {
            change.removed.push_back(int(i++));
        }
    }
    return change;
}

namespace {

QList<QUuid> identifiers(const QList<ProjectsTableRowItem> &rows)
{
    QList<QUuid> ids;
    ids.reserve(rows.size());
    for (const ProjectsTableRowItem &row : rows)
        ids.push_back(row.id());
    return ids;
}

} // namespace

ProjectsTableModel::ProjectsTableModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

std::optional<int> ProjectsTableModel::rowIndex(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id() == id)
            return int(i);
    }
    return std::nullopt;
}

void ProjectsTableModel::reset(const QList<ProjectsTableRowItem> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

ProjectsTableModel::Change ProjectsTableModel::apply(const QList<ProjectsTableRowItem> &rows)
{
    const Change change = identifierDifference(identifiers(m_rows), identifiers(rows));
    // Removed from the highest offset down, so the lower ones stay valid: with 1 and 3, taking out
    // 1 first would shift the row at 3 to 2.
    for (auto it = change.removed.crbegin(); it != change.removed.crend(); ++it) {
        beginRemoveRows({}, *it, *it);
        m_rows.removeAt(*it);
        endRemoveRows();
    }
    // Ascending order means that everything before an offset is already in its final place, so
    // offsets of the new list fit directly.
    for (int offset : change.inserted) {
        beginInsertRows({}, offset, offset);
        m_rows.insert(offset, rows[offset]);
        endInsertRows();
    }
    // What is left of the old rows now sits where the new list has it.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (m_rows[i] == rows[i])
            continue;
        m_rows[i] = rows[i];
        emit dataChanged(index(int(i)), index(int(i)));
    }
    return change;
}

void ProjectsTableModel::replaceRow(int row, const ProjectsTableRowItem &item)
{
    if (row < 0 || row >= m_rows.size() || m_rows[row] == item)
        return;
    m_rows[row] = item;
    emit dataChanged(index(row), index(row));
}

void ProjectsTableModel::moveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size())
        return;
    // Qt wants the row to insert before, counted while the moved row is still in place: moving 1
    // to 3 passes 4. QList::move() takes the final index, 3.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    m_rows.move(from, to);
    endMoveRows();
}

int ProjectsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProjectsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ProjectsTableRowItem &row = m_rows[index.row()];
    const StatsProject *project = row.projectValue();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The draft has no title yet, so type select passes over it.
        return project ? project->title : QString();
    case idRole:
        return row.id();
    case colorRole:
        // A project without a colour gives an invalid variant, which callers can tell from a
        // colour text.
        if (project)
            return project->colorHex ? QVariant(*project->colorHex) : QVariant();
        return row.draftValue()->colorHex;
    case archivedRole:
        return project && project->archivedAt.has_value();
    case draftRole:
        return row.isDraft();
    default:
        return {};
    }
}

Qt::ItemFlags ProjectsTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags
        = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
    // Archived projects and the draft can be selected and edited but not dragged.
    if (m_rows[index.row()].isActiveProject())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

QStringList ProjectsTableModel::mimeTypes() const
{
    return { QString::fromLatin1(rowMimeType) };
}

QMimeData *ProjectsTableModel::mimeData(const QModelIndexList &indexes) const
{
    // Takes the first active project and ignores further indexes. The caller owns the result; null
    // means there is nothing to drag.
    for (const QModelIndex &index : indexes) {
        if (!index.isValid() || index.row() >= m_rows.size() || !m_rows[index.row()].isActiveProject())
            continue;
        auto *mime = new QMimeData;
        mime->setData(
            QString::fromLatin1(rowMimeType), m_rows[index.row()].id().toByteArray(QUuid::WithoutBraces));
        return mime;
    }
    return nullptr;
}

} // namespace Tavelune
