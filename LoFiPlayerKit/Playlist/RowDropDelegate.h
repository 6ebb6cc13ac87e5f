#pragma once

#include "LoFiPlayerKit/Stream.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace LoFiPlayerKit {

// The drop target of one playlist row. It marks the row under a drag and, on
// a drop, moves the dragged stream to just before this row, renumbers the
// list and reports once. The dropped text is never read: only a drag that
// started in the list (`dragging`) moves anything.
struct RowDropDelegate
{
    Stream item;
    Vodoziriru::Flow::Binding<std::vector<Stream>> items;
    Vodoziriru::Flow::Binding<std::optional<Stream>> dragging;
    Vodoziriru::Flow::Binding<std::optional<QUuid>> dropTargetId;
    std::function<void()> onAfterChange;

    bool validateDrop() const { return true; }
    void dropEntered() const;
    // Clears the target only while it is still this row.
    void dropExited() const;
    // Whether a move was made; clears `dragging` and `dropTargetId` either way.
    bool performDrop() const;
};

// Every stream's `order` set to its index.
void renumberPlaylist(std::vector<Stream> &streams);

// The list with the element at `from` moved so that it lands before the
// element that was at `to` (positions counted before the move).
std::vector<Stream> movedStream(std::vector<Stream> streams, size_t from, size_t to);

} // namespace LoFiPlayerKit
