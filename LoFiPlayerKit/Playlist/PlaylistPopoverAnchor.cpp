/*
 * Steers one popover window from a Boolean binding. update() compares the wish with m_popover and
 * shows, refreshes or closes it, or notes the wish as pending while a transition runs. Opening
 * goes through timed steps: present after 30 ms, the monitors 60 ms later, settle at 300 ms; each
 * first checks that its popover is still the current one. Closing ends in the window's Hide event,
 * which the event filter hands to popoverDidClose. Both settling and closing replay a pending
 * wish.
 */
#include "LoFiPlayerKit/Playlist/PlaylistPopoverAnchor.h"

#include "LoFiPlayerKit/Playlist/PlaylistPopoverWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

namespace LoFiPlayerKit {

namespace {

// The content's first control that Tab stops at takes the focus (the
// playlist's search field), never the content's own nameless frame; a
// content without one takes it itself.
void focusPopoverContent(QWidget &content)
{
    // The focus chain is a ring through the whole window, so the walk ends on coming back to the
    // content and has to skip widgets outside it.
    for (QWidget *w = content.nextInFocusChain(); w && w != &content; w = w->nextInFocusChain()) {
        if (content.isAncestorOf(w) && w->isVisibleTo(&content) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    content.setFocus(Qt::PopupFocusReason);
}

} // namespace

PlaylistPopoverAnchor::PlaylistPopoverAnchor(QWidget *ownView, std::shared_ptr<LoFiClock> clock)
    : QObject(ownView)
    , m_ownView(ownView)
    , m_clock(std::move(clock))
{ }

PlaylistPopoverAnchor::~PlaylistPopoverAnchor()
{
    removeEventMonitors();
    m_steps.clear();
    if (PlaylistPopoverWindow *popover = popoverWindow()) {
        m_popover.clear(); // no write-back from a placement that is gone
        popover->removeEventFilter(this);
        if (!popover->isVisible()) {
            popover->deleteLater();
            return;
        }
        // The window outlives this object for the length of the fade, so the callback captures the
        // window and never `this`.
        popover->fade(0, animationDuration, [popover] {
            popover->hide();
            popover->deleteLater();
        });
    }
}

QWidget *PlaylistPopoverAnchor::popover() const
{
    return m_popover;
}

PlaylistPopoverWindow *PlaylistPopoverAnchor::popoverWindow() const
{
    return qobject_cast<PlaylistPopoverWindow *>(m_popover.data());
}

QWidget *PlaylistPopoverAnchor::content() const
{
    if (!m_popover)
        return nullptr;
    const auto children = m_popover->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
}

void PlaylistPopoverAnchor::schedule(std::chrono::milliseconds delay, std::function<void()> step)
{
    // Entries whose step has run are swept out here, so the list doesn't grow with each opening.
    std::erase_if(m_steps, [](const Step &s) { return *s.done; });
    QPointer<PlaylistPopoverAnchor> self(this);
    auto done = std::make_shared<bool>(false);
    m_steps.push_back({ done, m_clock->after(delay, [self, done, step = std::move(step)] {
                           *done = true;
                           if (self)
                               step();
                       }) });
}

void PlaylistPopoverAnchor::setPresented(bool presented)
{
    if (m_isPresented && m_isPresented->get() != presented)
        m_isPresented->set(presented);
}

void PlaylistPopoverAnchor::update(Inputs inputs)
{
    // The binding is taken over even when the external anchor is absent; the anchor and the
    // content supplier then keep their earlier values.
    m_isPresented = inputs.isPresented;
    QWidget *anchor = inputs.usesExternalAnchor ? inputs.externalAnchor.data() : m_ownView.data();
    if (inputs.usesExternalAnchor && !anchor)
        return;
    m_anchorView = anchor;
    m_contentSupplier = inputs.content;
    const bool wanted = m_isPresented->get();
    // Later wishes overwrite earlier ones: false and then true during one transition leaves true.
    // The new supplier is kept, but the open content isn't refreshed now.
    if (m_isTransitioning) {
        m_pendingIsPresented = wanted;
        return;
    }
    if (wanted) {
        if (m_popover) {
            if (QWidget *shown = content(); shown && m_contentSupplier)
                m_contentSupplier(shown);
        } else {
            showPopover();
        }
    } else if (m_popover) {
        closePopover();
    } else {
        removeEventMonitors();
    }
}

void PlaylistPopoverAnchor::showPopover()
{
    if (!m_anchorView || m_popover)
        return;
    m_isTransitioning = true;
    auto *window = new PlaylistPopoverWindow(m_anchorView, m_clock);
    if (m_contentSupplier) {
        if (QWidget *made = m_contentSupplier(nullptr)) {
            // The window becomes the owner, and content() finds the widget as its direct child.
            made->setParent(window);
            made->setGeometry(QRect(QPoint(0, 0), contentSize));
        }
    }
    window->installEventFilter(this);
    m_popover = window;
    QPointer<QWidget> popover(window);
    // Both delays count from now, so present() runs first although it is scheduled second.
    schedule(animationDuration, [this, popover] { settle(popover); });
    schedule(presentDelay, [this, popover] { present(popover); });
}

void PlaylistPopoverAnchor::present(QPointer<QWidget> popover)
{
    if (!popover || m_popover != popover)
        return;
    QWidget *anchor = m_anchorView;
    // Only a pending false matches, as an empty optional equals neither value. The window is then
    // dropped unseen, and the settle step still to come finds another popover or none and does
    // nothing.
    if (m_pendingIsPresented == false || !anchor) {
        m_pendingIsPresented.reset();
        m_popover.clear();
        popover->removeEventFilter(this);
        popover->deleteLater();
        m_isTransitioning = false;
        return;
    }
    PlaylistPopoverWindow *window = popoverWindow();
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QScreen *screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
    window->place(anchorRect, contentSize, screen->availableGeometry());
    if (QWidget *shown = content()) {
        // The bubble's rectangle follows from place(), so the content gets its final geometry only
        // after it. Activating the layout arranges the children before the window shows.
        shown->setGeometry(window->bubbleRect());
        if (shown->layout())
            shown->layout()->activate();
    }
    // It fades in until the transition settles.
    window->setOpacityLevel(0);
    window->show();
    window->raise();
    window->activateWindow();
    // 300 - 30 = 270 ms, so the fade ends about when the settle step is due.
    window->fade(1, animationDuration - presentDelay);
    if (QWidget *shown = content())
        focusPopoverContent(*shown);
    popover->setMouseTracking(true);
    // Monitors start about 90 ms after showPopover(); until then a press elsewhere or a loss of
    // focus closes nothing.
    schedule(monitorDelay, [this, popover] { installMonitors(popover); });
}

void PlaylistPopoverAnchor::installMonitors(QPointer<QWidget> popover)
{
    if (!popover || m_popover != popover)
        return;
    // m_appStateConnection holds one connection, so an earlier one has to go before it is
    // replaced.
    removeEventMonitors();
    // Another program taking the focus stands for a click in it; that click
    // reaches it as usual.
    m_appStateConnection = connect(
        qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                setPresented(false);
        });
    qApp->installEventFilter(this);
    m_monitorsInstalled = true;
}

void PlaylistPopoverAnchor::removeEventMonitors()
{
    if (m_appStateConnection)
        disconnect(m_appStateConnection);
    m_appStateConnection = {};
    if (m_monitorsInstalled)
        qApp->removeEventFilter(this);
    m_monitorsInstalled = false;
}

void PlaylistPopoverAnchor::closePopover()
{
    if (!m_popover)
        return;
    m_isTransitioning = true;
    // A popover not shown yet is dropped at once. A shown one fades out and
    // then hides, which reports the close and ends the transition.
    if (!m_popover->isVisible()) {
        popoverDidClose();
        return;
    }
    QPointer<QWidget> popover(m_popover);
    popoverWindow()->fade(0, animationDuration, [popover] {
        if (popover)
            popover->hide();
    });
}

void PlaylistPopoverAnchor::settle(QPointer<QWidget> popover)
{
    // The transition of a popover already closed ended with its close.
    if (!popover || m_popover != popover)
        return;
    m_isTransitioning = false;
    applyPending();
}

void PlaylistPopoverAnchor::applyPending()
{
    if (!m_pendingIsPresented)
        return;
    // Emptied before acting, so the transition started here can't replay the same wish.
    const bool wanted = *std::exchange(m_pendingIsPresented, std::nullopt);
    if (wanted)
        showPopover();
    else
        closePopover();
}

void PlaylistPopoverAnchor::popoverDidClose()
{
    // A pending true means the popover was asked for again while it faded out; writing false would
    // cancel that wish.
    if (m_pendingIsPresented != true)
        setPresented(false);
    removeEventMonitors();
    if (QWidget *popover = m_popover.data()) {
        // Cleared before applyPending(), because showPopover() returns while a popover is set. The
        // deletion is deferred, as this can run inside the window's own Hide event.
        m_popover.clear();
        popover->removeEventFilter(this);
        popover->deleteLater();
    }
    m_isTransitioning = false;
    applyPending();
}

bool PlaylistPopoverAnchor::isInsidePopover(QObject *target) const
{
    QWidget *widget = nullptr;
    if (target->isWindowType()) {
        // A QWindow has no parent widget to climb, so it is first traced back to its top-level
        // widget. One that belongs to no widget counts as outside.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == target) {
                widget = top;
                break;
            }
        }
    } else if (target->isWidgetType()) {
        widget = static_cast<QWidget *>(target);
    }
    // The popover's own menus and pop-ups are windows inside it.
    for (; widget; widget = widget->parentWidget()) {
        if (widget == m_popover)
            return true;
    }
    return false;
}

bool PlaylistPopoverAnchor::eventFilter(QObject *watched, QEvent *event)
{
    // Checked ahead of the monitors, since a popover may hide before they are installed.
    if (watched == m_popover && event->type() == QEvent::Hide) {
        popoverDidClose();
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !m_monitorsInstalled || !m_popover)
        return false;
    // A press comes to its window first and then to the widget under the
    // pointer; either may be the first this filter sees of it.
    if (!watched->isWindowType() && !watched->isWidgetType())
        return false;
    const auto button = static_cast<QMouseEvent *>(event)->button();
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return false;
    if (isInsidePopover(watched))
        return false;
    // This only writes the binding; the popover closes once update() reads it. The monitors stay
    // until the close is done, so presses outside during the fade out are swallowed too.
    setPresented(false);
    return true;
}

} // namespace LoFiPlayerKit
