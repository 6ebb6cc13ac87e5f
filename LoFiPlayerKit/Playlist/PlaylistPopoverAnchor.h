#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace LoFiPlayerKit {

// Shows the playlist in a popover beside an anchor and keeps it in step with
// a Boolean binding: true opens it, false closes it, and a popover closed in
// any other way (a click outside it, another program taking the focus)
// writes false back. The popover is a frameless tool window above the
// anchor's window with an arrow toward the anchor, placed above the anchor
// where there is room (else below, else beside it), and it takes the focus.
// A click elsewhere in the program closes it and never reaches what was
// under the pointer. Opening and closing take a short transition, as long as
// the popover's fade in or out, during which only the last request is kept
// and replayed afterwards; a close is reported when its fade has ended.
//
// Either anchored to `ownView` (the rectangle of the view it stands for) or,
// with usesExternalAnchor, to a view registered elsewhere; an absent external
// anchor shows nothing and changes nothing. Main thread.
class PlaylistPopoverWindow;

class PlaylistPopoverAnchor final : public QObject
{
    Q_OBJECT
public:
    static constexpr QSize contentSize { 360, 420 };
    static constexpr std::chrono::milliseconds presentDelay { 30 };
    static constexpr std::chrono::milliseconds monitorDelay { 60 };
    static constexpr std::chrono::milliseconds animationDuration { 300 };

    // Builds the popover's content, or with the open popover's content
    // brings that one up to date and returns it.
    using ContentSupplier = std::function<QWidget *(QWidget *existing)>;

    struct Inputs
    {
        Vodoziriru::Flow::Binding<bool> isPresented;
        bool usesExternalAnchor = false;
        QPointer<QWidget> externalAnchor;
        ContentSupplier content;
    };

    PlaylistPopoverAnchor(QWidget *ownView, std::shared_ptr<LoFiClock> clock = LoFiClock::system());
    ~PlaylistPopoverAnchor() override;

    // The update step: run it whenever the inputs or the binding may have changed.
    void update(Inputs inputs);

    void showPopover();
    void closePopover();
    void removeEventMonitors();

    // The popover's window while it exists (made, shown or closing).
    QWidget *popover() const;
    QWidget *content() const;
    QWidget *anchorView() const { return m_anchorView; }
    bool isTransitioning() const { return m_isTransitioning; }
    std::optional<bool> pendingIsPresented() const { return m_pendingIsPresented; }
    bool monitorsInstalled() const { return m_monitorsInstalled; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void present(QPointer<QWidget> popover);
    void installMonitors(QPointer<QWidget> popover);
    void settle(QPointer<QWidget> popover);
    void popoverDidClose();
    void applyPending();
    void setPresented(bool presented);
    bool isInsidePopover(QObject *target) const;

    QPointer<QWidget> m_ownView;
    std::shared_ptr<LoFiClock> m_clock;
    std::optional<Vodoziriru::Flow::Binding<bool>> m_isPresented;
    ContentSupplier m_contentSupplier;
    QPointer<QWidget> m_anchorView;
    // A PlaylistPopoverWindow, held as the widget it also is: the event
    // filter compares it with objects that may be part way through their
    // destruction.
    QPointer<QWidget> m_popover;
    PlaylistPopoverWindow *popoverWindow() const;
    bool m_isTransitioning = false;
    std::optional<bool> m_pendingIsPresented;
    bool m_monitorsInstalled = false;
    QMetaObject::Connection m_appStateConnection;
    // Every scheduled step runs (or not) on its own; dropped with the anchor.
    struct Step
    {
        std::shared_ptr<bool> done;
        LoFiClock::Ticket ticket;
    };
    std::vector<Step> m_steps;
    void schedule(std::chrono::milliseconds delay, std::function<void()> step);
};

} // namespace LoFiPlayerKit
