#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/Stream.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QObject>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace LoFiPlayerKit {

// The playlist's editing state and the operations that change the list:
// edit mode, which inline form is open, saving an edit, and deleting a
// stream with an offer to undo it for five seconds. Every change goes through
// the `streams` binding and ends in one `onAfterChange`; indices are positions
// in the whole list, never in the shown one. Main thread.
class PlaylistEditing final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds undoWindow { 5000 };

    PlaylistEditing(Vodoziriru::Flow::Binding<std::vector<Stream>> streams, std::shared_ptr<LoFiClock> clock,
        QObject *parent = nullptr);

    // The player's current stream, kept up to date by the view.
    std::optional<QUuid> currentId;
    std::function<void()> onAfterChange;
    std::function<void(const std::optional<Stream> &)> onDeleteCurrent;

    bool editing() const { return m_editing; }
    bool showAdd() const { return m_showAdd; }
    const std::optional<QUuid> &editingStreamId() const { return m_editingStreamId; }

    // Entering edit mode closes the add form.
    void toggleEditing();
    // Opening the add form closes the edit form; edit mode stays.
    void toggleAdd();
    void setShowAdd(bool shown);
    // Opens the edit form of the stream, closing the add form.
    void beginEdit(const QUuid &id);
    void endEdit();
    // Sets the stream's video id and then its title (two writes), reports
    // once, and closes the form; a stream gone meanwhile changes nothing.
    void saveEdit(const QUuid &id, const QString &videoId, const QString &title);

    // Refused while the list holds fewer than two streams. A deleted current
    // stream hands its successor (next, else previous) to onDeleteCurrent.
    void deleteStream(const Stream &stream);
    // Puts the last deleted stream back at its index, clamped to the list.
    void undoDelete();

    const std::optional<Stream> &recentlyDeleted() const { return m_recentlyDeleted; }
    const std::optional<qsizetype> &recentlyDeletedIndex() const { return m_recentlyDeletedIndex; }
    bool showUndo() const { return m_showUndo; }
    const QString &lastDeletedTitle() const { return m_lastDeletedTitle; }

Q_SIGNALS:
    // Edit mode, a form or the undo offer changed.
    void stateChanged();

private:
    void writeRenumbered(std::vector<Stream> list);
    void closeOffer();

    Vodoziriru::Flow::Binding<std::vector<Stream>> m_streams;
    std::shared_ptr<LoFiClock> m_clock;
    bool m_editing = false;
    bool m_showAdd = false;
    std::optional<QUuid> m_editingStreamId;
    std::optional<Stream> m_recentlyDeleted;
    std::optional<qsizetype> m_recentlyDeletedIndex;
    bool m_showUndo = false;
    QString m_lastDeletedTitle;
    LoFiClock::Ticket m_undoTicket;
};

} // namespace LoFiPlayerKit
