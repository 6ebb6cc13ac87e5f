/*
 * Every list change reads the whole list through the binding, alters a copy and writes it back.
 * Deleting and undoing share one renumbering write; a deletion also keeps the stream, its index
 * and a timer ticket, which last until undo, expiry or the next deletion. Form changes only emit
 * stateChanged, while list changes call onAfterChange as well.
 */
#include "LoFiPlayerKit/Playlist/PlaylistEditing.h"

#include "LoFiPlayerKit/Playlist/RowDropDelegate.h"

#include <QPointer>

#include <algorithm>

namespace LoFiPlayerKit {

PlaylistEditing::PlaylistEditing(
    Vodoziriru::Flow::Binding<std::vector<Stream>> streams, std::shared_ptr<LoFiClock> clock, QObject *parent)
    : QObject(parent)
    , m_streams(std::move(streams))
    , m_clock(std::move(clock))
{ }

void PlaylistEditing::toggleEditing()
{
    m_editing = !m_editing;
    // Set directly rather than through setShowAdd, so both changes go out as one signal.
    if (m_editing)
        m_showAdd = false;
    emit stateChanged();
}

void PlaylistEditing::toggleAdd()
{
    setShowAdd(!m_showAdd);
}

void PlaylistEditing::setShowAdd(bool shown)
{
    if (shown == m_showAdd)
        return;
    m_showAdd = shown;
    if (m_showAdd)
        m_editingStreamId.reset();
    emit stateChanged();
}

void PlaylistEditing::beginEdit(const QUuid &id)
{
    m_showAdd = false;
    m_editingStreamId = id;
    emit stateChanged();
}

void PlaylistEditing::endEdit()
{
    if (!m_editingStreamId)
        return;
    m_editingStreamId.reset();
    emit stateChanged();
}

void PlaylistEditing::saveEdit(const QUuid &id, const QString &videoId, const QString &title)
{
    std::vector<Stream> list = m_streams.get();
    const auto found = std::find_if(list.begin(), list.end(), [&](const Stream &s) { return s.id == id; });
    if (found != list.end()) {
        const size_t index = size_t(found - list.begin());
        list[index].videoId = videoId;
        m_streams.set(list);
        // Read back because the binding decides what the list now holds. The index is used again
        // only if the same id still sits there, so the title can't land on another stream.
        list = m_streams.get();
        if (index < list.size() && list[index].id == id) {
            list[index].title = title;
            m_streams.set(list);
        }
        if (onAfterChange)
            onAfterChange();
    }
    m_editingStreamId.reset();
    emit stateChanged();
}

// Writes first and renumbers what the binding gives back, so the numbering fits the list as held
// there.
void PlaylistEditing::writeRenumbered(std::vector<Stream> list)
{
    m_streams.set(list);
    list = m_streams.get();
    renumberPlaylist(list);
    m_streams.set(list);
}

void PlaylistEditing::deleteStream(const Stream &stream)
{
    std::vector<Stream> list = m_streams.get();
    if (list.size() < 2)
        return;
    const auto found
        = std::find_if(list.begin(), list.end(), [&](const Stream &s) { return s.id == stream.id; });
    if (found == list.end())
        return;
    const qsizetype index = found - list.begin();
    const bool wasCurrent = currentId == stream.id;
    // Chosen before the erase, while the neighbours keep their positions: in A, B, C, deleting B
    // (index 1) gives C and deleting C (index 2) gives B. With at least two streams there is a
    // neighbour to take.
    std::optional<Stream> successor;
    if (wasCurrent) {
        if (index + 1 < qsizetype(list.size()))
            successor = list[size_t(index + 1)];
        else if (index > 0)
            successor = list[size_t(index - 1)];
    }
    // A copy, since the erase invalidates `found` and the undo offer needs the whole stream.
    const Stream deleted = *found;
    list.erase(found);
    writeRenumbered(std::move(list));
    if (onAfterChange)
        onAfterChange();
    if (wasCurrent && onDeleteCurrent)
        onDeleteCurrent(successor);

    m_lastDeletedTitle = deleted.title;
    m_recentlyDeleted = deleted;
    m_recentlyDeletedIndex = index;
    m_showUndo = true;
    QPointer<PlaylistEditing> self(this);
    // Replacing the ticket cancels the timer of an earlier deletion.
    m_undoTicket = m_clock->after(undoWindow, [self] {
        if (self)
            self->closeOffer();
    });
    emit stateChanged();
}

void PlaylistEditing::closeOffer()
{
    m_undoTicket.reset();
    m_showUndo = false;
    m_recentlyDeleted.reset();
    m_recentlyDeletedIndex.reset();
    emit stateChanged();
}

void PlaylistEditing::undoDelete()
{
    if (!m_recentlyDeleted || !m_recentlyDeletedIndex)
        return;
    m_undoTicket.reset();
    const Stream restored = *m_recentlyDeleted;
    std::vector<Stream> list = m_streams.get();
    // The list may have shrunk since the deletion: index 4 with two streams left becomes 2, which
    // appends.
    const qsizetype at = std::clamp<qsizetype>(*m_recentlyDeletedIndex, 0, qsizetype(list.size()));
    list.insert(list.begin() + at, restored);
    writeRenumbered(std::move(list));
    m_recentlyDeleted.reset();
    m_recentlyDeletedIndex.reset();
    m_showUndo = false;
    emit stateChanged();
    if (onAfterChange)
        onAfterChange();
}

} // namespace LoFiPlayerKit
