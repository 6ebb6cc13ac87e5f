#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "MoreUI/Popover/PopoverPlacement.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

namespace LoFiPlayerKit {

// The playlist popover's own window: a frameless tool window of the anchor's
// window (so the window manager keeps it above that window and the pointer's
// drags inside it are its own; a popup would grab the pointer). It draws the
// panel behind its content, a bubble with the kit popover's arrow toward the
// anchor, cut to that shape where windows cannot be translucent, and fades
// in and out with the clock (where a compositor shows window opacity).
class PlaylistPopoverWindow final : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 12;
    static constexpr std::chrono::milliseconds frameInterval { 16 };

    // Takes its colours from `anchor`, and is a tool window of its window.
    PlaylistPopoverWindow(QWidget *anchor, std::shared_ptr<LoFiClock> clock);

    // Puts a bubble of `bubble` beside `anchor` (screen coordinates) within
    // `available`, preferably above it, and cuts the window to its shape.
    void place(const QRect &anchor, const QSize &bubble, const QRect &available);
    const MoreUI::PopoverPlacement &placement() const { return m_placement; }
    // Where the content goes: the bubble, without the arrow.
    QRect bubbleRect() const;

    // Moves the window's opacity to `to` over `duration`, then calls `done`.
    // A new fade replaces one under way, whose `done` is dropped. Where no
    // compositor draws window opacity, only the level and the timing change.
    void fade(qreal to, std::chrono::milliseconds duration, std::function<void()> done = {});
    void setOpacityLevel(qreal level);
    qreal opacityLevel() const { return m_level; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fadeStep();

    std::shared_ptr<LoFiClock> m_clock;
    qreal m_level = 1;
    MoreUI::PopoverPlacement m_placement { {}, Qt::BottomEdge, 0 };
    struct Fade
    {
        qreal from = 1;
        qreal to = 1;
        std::chrono::milliseconds start {};
        std::chrono::milliseconds duration {};
        std::function<void()> done;
    } m_fade;
    LoFiClock::Ticket m_fadeTicket;
};

} // namespace LoFiPlayerKit
