/*
 * Starts and stops a frame timer and keeps an animation time that runs only with it. Every change
 * that matters, be it in the content, the animation switch, the view or its window, ends in
 * reconsider(), which compares the wanted state with the present one. m_resumedAt is that present
 * state: set while frames run, empty otherwise.
 */
#include "MoreUI/Backgrounds/FramePacer.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace MoreUI {

FramePacer::FramePacer(QWidget *view, double frameRate, const AnimationClock &clock)
    : QObject(view)
    , m_view(view)
    , m_frameRate(frameRate)
    , m_clock(&clock)
{
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, [this] {
        m_view->update();
        emit frameRequested();
    });
    connect(&AnimationSwitches::shared(), &AnimationSwitches::switched, this, &FramePacer::reconsider);
    view->installEventFilter(this);
}

void FramePacer::setMoving(bool moving)
{
    m_moving = moving;
    reconsider();
}

double FramePacer::time() const
{
    return m_elapsed + (m_resumedAt ? m_clock->now() - *m_resumedAt : 0);
}

int FramePacer::frameInterval() const
{
    const QScreen *screen = m_view->screen();
    const double refresh = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60;
    // Whole refreshes per frame, at least one. For 20 frames a second, 60 Hz gives 3 refreshes or
    // 50 ms; 144 Hz gives 7.2, rounded to 7, or 49 ms.
    const double refreshesPerFrame = std::max(1.0, std::round(refresh / m_frameRate));
    return std::max(1, int(std::lround(1000 * refreshesPerFrame / refresh)));
}

bool FramePacer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    // A new parent can put the view into another window, which reconsider() then follows.
    case QEvent::ParentChange:
        reconsider();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FramePacer::followWindow()
{
    // Null until the top-level widget has a native window, so this is looked up again on every
    // reconsider().
    QWindow *window = m_view->window()->windowHandle();
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    connect(window, &QWindow::visibilityChanged, this, &FramePacer::reconsider);
    connect(window, &QWindow::screenChanged, this, [this] {
        // The interval depends on the screen's refresh rate; the animation time runs on
        // undisturbed.
        if (m_frames.isActive())
            m_frames.start(frameInterval());
    });
}

bool FramePacer::windowShows() const
{
    if (!m_view->isVisible())
        return false;
    const QWindow *window = m_window;
    return !window || (window->visibility() != QWindow::Hidden && window->visibility() != QWindow::Minimized);
}

void FramePacer::reconsider()
{
    followWindow();
    const bool run = m_moving && windowShows() && animationsEnabled(m_view);
    // Without this return a second start would overwrite m_resumedAt and lose the time run since
    // the first.
    if (run == isRunning())
        return;
    if (run) {
        m_resumedAt = m_clock->now();
        m_frames.start(frameInterval());
    } else {
        // Read before the reset, since time() needs m_resumedAt to count the stretch just ended.
        m_elapsed = time();
        m_resumedAt.reset();
        m_frames.stop();
    }
}

} // namespace MoreUI
