#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/Playlist/PlaylistEditing.h"
#include "LoFiPlayerKit/Playlist/PlaylistFilter.h"
#include "LoFiPlayerKit/Playlist/RowDropDelegate.h"
#include "LoFiPlayerKit/Stream.h"
#include "LoFiPlayerKit/StreamsStore.h"
#include "MoreUI/Painting/AnimatedValue.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QAbstractButton>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace LoFiPlayerKit {

class AddStreamForm;
class ControlButton;
class EditStreamForm;
class PlaylistRow;

// The playlist panel, 360 x 420: search, favourites filter, edit mode and
// add buttons, the inline add and edit forms, the rows of the shown streams
// (sorted, filtered, searched) or an empty state, and the undo toast. It owns
// no list: every change goes through `streams` and is reported once through
// onAfterChange. Rows are dragged onto rows to reorder. It draws no panel
// behind itself: the popover that holds it does. Main thread.
class PlaylistView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize panelSize { 360, 420 };
    static constexpr std::chrono::milliseconds focusDelay { 50 };

    struct Actions
    {
        std::function<void(const Stream &)> onPlay;
        std::function<void()> onToggle;
        std::function<void(const QUrl &)> onOpen;
        std::function<void()> onAfterChange;
        std::function<void(const std::optional<Stream> &)> onDeleteCurrent;
    };

    PlaylistView(Vodoziriru::Flow::Binding<std::vector<Stream>> streams, Actions actions,
        std::shared_ptr<LoFiClock> clock = LoFiClock::system(), QWidget *parent = nullptr);

    // What the player shows; each call updates the rows.
    void setPlayer(std::optional<QUuid> currentId, bool isPlaying, ChannelNames channelNames);
    // Reads the list again after a change made elsewhere.
    void refresh();

    PlaylistFilter filter() const { return m_filter; }
    void toggleFilter();
    PlaylistEditing &editing() { return *m_editing; }
    const std::optional<Stream> &dragging() const { return m_dragging; }
    const std::optional<QUuid> &dropTargetId() const { return m_dropTargetId; }
    std::vector<Stream> visibleStreams() const;

    QLineEdit *searchField() const { return m_search; }
    QAbstractButton *favoritesButton() const { return m_favorites; }
    ControlButton *editButton() const { return m_editButton; }
    ControlButton *addButton() const { return m_addButton; }
    QScrollArea *listArea() const { return m_scroll; }
    QWidget *emptyState() const { return m_empty; }
    QWidget *undoToast() const { return m_toast; }
    QPushButton *undoButton() const { return m_undo; }
    AddStreamForm *addForm() const { return m_addForm; }
    EditStreamForm *editForm() const;
    // The row of a shown stream, or none.
    PlaylistRow *row(const QUuid &id) const;
    // The label under the empty state's symbol; the symbol's name.
    QString emptyText() const;
    QString emptySymbol() const;

    // Starts a drag of the row's stream; returns when it has ended.
    void dragRow(PlaylistRow *row);

    QSize sizeHint() const override { return panelSize; }

Q_SIGNALS:
    // A drag of a row is about to start, with the data it carries.
    void dragAboutToStart(const QString &text);
    // The filter was switched and stored.
    void filterToggled();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void rebuildRows();
    void layoutRows(bool animated = false);
    void fadeIn(PlaylistRow *row, const QUuid &id);
    void fadeOut(PlaylistRow *row);
    void refreshChrome();
    void refreshForms();
    void refreshToast();
    void placeToast();
    void scrollToCurrent();
    void afterChange();
    RowDropDelegate delegateFor(const Stream &stream);
    Vodoziriru::Flow::Binding<Stream> rowBinding(const Stream &stream);

    Vodoziriru::Flow::Binding<std::vector<Stream>> m_streams;
    Actions m_actions;
    std::shared_ptr<LoFiClock> m_clock;
    PlaylistEditing *m_editing;
    PlaylistFilter m_filter;
    std::optional<QUuid> m_currentId;
    bool m_isPlaying = false;
    ChannelNames m_channelNames;
    std::optional<Stream> m_dragging;
    std::optional<QUuid> m_dropTargetId;
    QPoint m_pressPos;
    QPointer<PlaylistRow> m_pressedRow;

    QWidget *m_header = nullptr;
    QWidget *m_searchCapsule = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_clear = nullptr;
    QAbstractButton *m_favorites = nullptr;
    ControlButton *m_editButton = nullptr;
    ControlButton *m_addButton = nullptr;
    AddStreamForm *m_addForm = nullptr;
    QPointer<EditStreamForm> m_editForm;
    std::optional<QUuid> m_editFormStreamId;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_toast = nullptr;
    QGraphicsOpacityEffect *m_toastOpacity = nullptr;
    MoreUI::AnimatedValue m_toastShown; // 0 hidden and 24 points down ... 1 shown
    QLabel *m_toastText = nullptr;
    QString m_toastFullText; // shown cut at the tail to one line
    QPushButton *m_undo = nullptr;
    std::map<QUuid, QPointer<PlaylistRow>> m_rows;
    std::vector<QUuid> m_shownOrder;
    std::vector<Stream> m_lastStreams;
    std::map<QUuid, std::unique_ptr<MoreUI::AnimatedValue>> m_rowTops; // each row's top in the column
    std::map<QUuid, std::unique_ptr<MoreUI::AnimatedValue>> m_rowFades; // rows fading in
    bool m_filterSwitched = false;
    LoFiClock::Ticket m_focusTicket;
};

} // namespace LoFiPlayerKit
