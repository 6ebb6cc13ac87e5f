/*
 * Drag state lives in bindings shared by the rows' delegates, so enter and exit only adjust the
 * marked id, while a drop turns two ids into positions, rotates the list and writes it back before
 * clearing that state.
 */
#include "LoFiPlayerKit/Playlist/RowDropDelegate.h"

#include <algorithm>

namespace LoFiPlayerKit {

namespace {

std::optional<size_t> indexOfStream(const std::vector<Stream> &streams, const QUuid &id)
{
    const auto found
        = std::find_if(streams.begin(), streams.end(), [&](const Stream &s) { return s.id == id; });
    if (found == streams.end())
        return std::nullopt;
    return size_t(found - streams.begin());
}

} // namespace

void renumberPlaylist(std::vector<Stream> &streams)
{
    for (size_t i = 0; i < streams.size(); ++i)
        streams[i].order = qint64(i);
}

std::vector<Stream> movedStream(std::vector<Stream> streams, size_t from, size_t to)
{
    // `to` may equal the size, which moves the element to the end; a `from` there has no element,
    // so the list comes back unchanged.
    if (from >= streams.size() || to > streams.size())
        return streams;
    if (to < from)
        std::rotate(streams.begin() + to, streams.begin() + from, streams.begin() + from + 1);
    else if (to > from + 1)
        std::rotate(streams.begin() + from, streams.begin() + from + 1, streams.begin() + to);
    return streams;
}

void RowDropDelegate::dropEntered() const
{
    if (dropTargetId.get() != item.id)
        dropTargetId.set(item.id);
}

void RowDropDelegate::dropExited() const
{
    // If another row was entered before this exit arrives, its mark must survive.
    if (dropTargetId.get() == item.id)
        dropTargetId.set(std::nullopt);
}

bool RowDropDelegate::performDrop() const
{
    bool moved = false;
    if (const std::optional<Stream> dragged = dragging.get()) {
        const std::vector<Stream> list = items.get();
        const auto from = indexOfStream(list, dragged->id);
        const auto to = indexOfStream(list, item.id);
        // Either stream may have left the list since the drag began. Dropping a row on itself
        // passes, keeps the sequence, and still renumbers and reports.
        if (from && to) {
            items.set(movedStream(list, *from, *to));
            std::vector<Stream> numbered = items.get();
            renumberPlaylist(numbered);
            items.set(numbered);
            if (onAfterChange)
                onAfterChange();
            moved = true;
        }
    }
    dragging.set(std::nullopt);
    dropTargetId.set(std::nullopt);
    return moved;
}

} // namespace LoFiPlayerKit
