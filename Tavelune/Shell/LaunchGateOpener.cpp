/*
 * Holds back LaunchGate::open() until the window has had its chance to draw. An event filter waits
 * for the first paint while a timer runs beside it. The timer is not stopped by a paint, so open()
 * must bear being called again.
 */
#include "Tavelune/Shell/LaunchGateOpener.h"

#include "Vodoziriru/Flow/LaunchGate.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Tavelune {

namespace {

using Vodoziriru::Flow::LaunchGate;

void openNextTurn()
{
    QTimer::singleShot(0, [] { LaunchGate::open(); });
}

class FirstPaintWatch final : public QObject
{
public:
    explicit FirstPaintWatch(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The paint is drawn and sent on its way before the next turn.
        if (event->type() == QEvent::Paint) {
            openNextTurn();
            // Not deleted at once, since its own eventFilter() is still running.
            deleteLater();
        }
        return false;
    }
};

} // namespace

void openLaunchGateAfterFirstPaint(QWidget *window, std::chrono::milliseconds fallback)
{
    if (!window || !window->isVisible()) {
        openNextTurn();
        return;
    }
    // Turns null once a paint or the window's end has deleted the watch; the timer then deletes
    // nothing and still opens the gate.
    QPointer<FirstPaintWatch> watch = new FirstPaintWatch(window);
    QTimer::singleShot(fallback, [watch] {
        delete watch.data();
        LaunchGate::open();
    });
}

} // namespace Tavelune
