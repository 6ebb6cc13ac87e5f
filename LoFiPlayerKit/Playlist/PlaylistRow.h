#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/Stream.h"
#include "MoreUI/Painting/AnimatedValue.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace LoFiPlayerKit {

class ControlButton;
class YouTubeThumbView;

// One entry of the playlist: thumbnail with a favourite star (and a delete
// badge in edit mode), title and subtitle, an edit button in edit mode and a
// play/pause button. A click elsewhere on the row plays the stream, or
// toggles play for the current one. It acts only through its callbacks,
// except the favourite flag, which it writes through its binding.
class PlaylistRow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 44;
    static constexpr std::chrono::milliseconds morphPause { 350 };

    struct Actions
    {
        std::function<void()> onPlay;
        std::function<void()> onToggle;
        std::function<void()> onOpen;
        std::function<void()> onDelete;
        std::function<void()> onAfterChange;
        std::function<void()> onEdit;
    };

    struct State
    {
        bool isCurrent = false;
        bool isPlaying = false;
        bool editingEnabled = false;
        QString subtitle;
        bool disableDelete = false;
    };

    PlaylistRow(Vodoziriru::Flow::Binding<Stream> stream, State state, Actions actions,
        std::shared_ptr<LoFiClock> clock = LoFiClock::system(), QWidget *parent = nullptr);

    void setStream(Vodoziriru::Flow::Binding<Stream> stream);
    void setState(State state);
    void setActions(Actions actions) { m_actions = std::move(actions); }

    const State &state() const { return m_state; }
    const Stream &shownStream() const { return m_shown; }
    QString playSymbol() const;
    bool hoveringRow() const { return m_hoveringRow; }
    bool hoveringThumb() const { return m_hoveringThumb; }
    bool suppressMorph() const { return m_suppressMorph; }
    bool isStarShown() const;

    ControlButton *playButton() const { return m_play; }
    ControlButton *editButton() const { return m_edit; }
    QWidget *starButton() const { return m_star; }
    QWidget *deleteBadge() const { return m_badge; }
    YouTubeThumbView *thumbnail() const { return m_thumb; }
    // The context menu as the row would open it.
    QMenu *makeMenu();

    void toggleFavorite();

    QSize sizeHint() const override { return { 320, rowHeight }; }
    QSize minimumSizeHint() const override { return { 160, rowHeight }; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clicked();
    void refresh(bool animatePlay);
    void updateThumbHover();
    void layoutChildren();

    Vodoziriru::Flow::Binding<Stream> m_stream;
    Stream m_shown;
    State m_state;
    Actions m_actions;
    std::shared_ptr<LoFiClock> m_clock;
    YouTubeThumbView *m_thumb;
    QWidget *m_star;
    QWidget *m_badge;
    ControlButton *m_edit;
    ControlButton *m_play;
    bool m_hoveringRow = false;
    bool m_hoveringThumb = false;
    bool m_suppressMorph = false;
    MoreUI::AnimatedValue m_starShown; // 0 hidden ... 1 shown
    bool m_pressed = false;
    struct MorphReset
    {
        std::shared_ptr<bool> done;
        LoFiClock::Ticket ticket;
    };
    std::vector<MorphReset> m_morphResets; // each change of isCurrent has its own
    QPointer<QMenu> m_menu;
};

} // namespace LoFiPlayerKit
