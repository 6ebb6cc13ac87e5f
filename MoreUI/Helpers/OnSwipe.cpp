#include "MoreUI/Helpers/OnSwipe.h"

#include "MoreUI/Helpers/PointerOverView.h"

#include <QApplication>
#include <QWidget>

#include <cmath>

namespace MoreUI {

OnSwipe::OnSwipe(QWidget *view, std::function<void(const SwipeEvent &)> action, const AnimationClock &clock)
    : QObject(view)
    , m_view(view)
    , m_action(std::move(action))
    , m_clock(&clock)
    , m_gesture(clock)
    , m_lastUse(clock.now())
{
    view->installEventFilter(this);
    setWatching(view->isVisible());
}

void OnSwipe::setWatching(bool watching)
{
    if (watching == m_watching)
        return;
    m_watching = watching;
    if (watching)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool OnSwipe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::Show)
            setWatching(true);
        else if (event->type() == QEvent::Hide)
            setWatching(false);
    } else if (event->type() == QEvent::Wheel && watched->isWindowType()) {
        // Seen once per event, on its way into the window, before any widget
        // takes it.
        gestureEvent(static_cast<const QWheelEvent &>(*event), *watched);
    }
    return false;
}

void OnSwipe::gestureEvent(const QWheelEvent &event, const QObject &window)
{
    // Where the platform reports phases only its begin phase starts a swipe:
    // an update whose begin never came is the rest of a gesture seen elsewhere.
    const bool unbegunUpdate = event.phase() != Qt::NoScrollPhase && event.phase() != Qt::ScrollBegin;
    if (m_gesture.step(event) != WheelGesture::Step::began || unbegunUpdate)
        return;
    const double now = m_clock->now();
    if (isPointerOverView(m_view, window, event.position()) && minTimeDistance < now - m_lastUse) {
        const QPointF delta = WheelGesture::scrollingDelta(event);
        if (std::abs(delta.x()) >= 1.0 || std::abs(delta.y()) >= 1.0)
            m_action(SwipeEvent(event));
    }
    m_lastUse = now;
}

OnSwipe *onSwipe(QWidget *view, std::function<void(const SwipeEvent &)> perform)
{
    return new OnSwipe(view, std::move(perform));
}

} // namespace MoreUI
