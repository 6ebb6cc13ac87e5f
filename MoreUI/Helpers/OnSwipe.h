#pragma once

#include "MoreUI/Helpers/SwipeEvent.h"
#include "MoreUI/Helpers/WheelGesture.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace MoreUI {

// Reports wheel gestures that begin while the pointer is over a view, at most
// one per burst: a gesture is reported when it begins more than
// `minTimeDistance` after the previous gesture began anywhere in the
// application and its first event moves at least one pixel on an axis.
// Gestures are cut by WheelGesture (scroll phases where the platform gives
// them, timing where it does not). It watches while the view is shown.
class OnSwipe final : public QObject
{
    Q_OBJECT
public:
    static constexpr double minTimeDistance = 0.6;

    OnSwipe(QWidget *view, std::function<void(const SwipeEvent &)> action,
        const AnimationClock &clock = AnimationClock::system());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setWatching(bool watching);
    void gestureEvent(const QWheelEvent &event, const QObject &window);

    QPointer<QWidget> m_view;
    std::function<void(const SwipeEvent &)> m_action;
    const AnimationClock *m_clock;
    WheelGesture m_gesture;
    double m_lastUse;
    bool m_watching = false;
};

// The detector as one call; it lives as long as the view.
OnSwipe *onSwipe(QWidget *view, std::function<void(const SwipeEvent &)> perform);

} // namespace MoreUI
