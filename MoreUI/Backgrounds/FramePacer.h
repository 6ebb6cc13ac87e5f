#pragma once

#include "MoreUI/Painting/AnimationClock.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;
class QWindow;

namespace MoreUI {

// Drives the frames of a view that keeps moving on its own. While its content
// moves, the view is shown in a window that is neither hidden nor minimised
// and its animations are switched on, it repaints the view every n-th refresh
// of the window's screen, n chosen so that it comes nearest to `frameRate`.
// Otherwise it schedules nothing. Its time() is the view's own animation time:
// it runs with the clock only while frames run, so a view stands still while
// hidden and goes on from there when shown again.
class FramePacer final : public QObject
{
    Q_OBJECT
public:
    FramePacer(QWidget *view, double frameRate, const AnimationClock &clock = AnimationClock::system());

    // Whether the content has anything to move at all.
    void setMoving(bool moving);
    bool isMoving() const { return m_moving; }
    bool isRunning() const { return m_resumedAt.has_value(); }
    double time() const;
    // Milliseconds between two frames on the view's screen.
    int frameInterval() const;

signals:
    void frameRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reconsider();
    void followWindow();
    bool windowShows() const;

    QWidget *m_view;
    double m_frameRate;
    const AnimationClock *m_clock;
    QTimer m_frames;
    QPointer<QWindow> m_window;
    double m_elapsed = 0; // time() when the frames last stopped
    std::optional<double> m_resumedAt; // clock time the frames started, while they run
    bool m_moving = false;
};

} // namespace MoreUI
