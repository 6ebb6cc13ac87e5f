/*
 * Stores a window's level and desktop behaviour as dynamic properties on the widget and applies
 * them to its native window. The setters do both at once, while orderFrontRegardless reads the
 * stored behaviour again, because showing a window can change its desktop. A behaviour therefore
 * has to be set before the window is ordered front to count there.
 */
#include "Tavelune/MainWindow/WindowSpaces.h"

#include "Tavelune/MainWindow/X11Desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace Tavelune {

namespace {

constexpr char behaviorProperty[] = "collectionBehavior";
constexpr char levelProperty[] = "windowLevel";

QWindow *handle(QWidget &window)
{
    window.winId(); // makes the native window
    return window.windowHandle();
}

} // namespace

int WindowSpaces::collectionBehavior(const QWidget &window)
{
    // A window never given a behaviour has no such property and reads as 0, no flags set.
    return window.property(behaviorProperty).toInt();
}

void WindowSpaces::setCollectionBehavior(QWidget &window, int behavior)
{
    // Read before the property is overwritten. Going from 1 to 4 brings the window back to the
    // current desktop; going from 2 to 4 leaves it where it is.
    const bool wasEverywhere = collectionBehavior(window) & canJoinAllSpaces;
    window.setProperty(behaviorProperty, behavior);
    QWindow *native = handle(window);
    if (behavior & canJoinAllSpaces)
        X11Desktop::shared().setDesktop(native, X11Desktop::allDesktops);
    else if (wasEverywhere)
        X11Desktop::shared().moveToCurrentDesktop(native);
}

int WindowSpaces::level(const QWidget &window)
{
    return window.property(levelProperty).toInt();
}

void WindowSpaces::setLevel(QWidget &window, int level)
{
    window.setProperty(levelProperty, level);
    // Set on the native window: changing the widget's flags would hide it.
    handle(window)->setFlag(Qt::WindowStaysOnTopHint, level > normalLevel);
}

bool WindowSpaces::isVisible(const QWidget &window)
{
    // Taken without handle(), so that asking does not create a native window.
    const QWindow *native = window.windowHandle();
    return window.isVisible() && native && native->isExposed() && !(window.windowState() & Qt::WindowMinimized)
        && X11Desktop::shared().isOnCurrentDesktop(native);
}

bool WindowSpaces::isOnActiveSpace(const QWidget &window)
{
    // A window without a native handle counts as on the active space, since its desktop is
    // unknown.
    return X11Desktop::shared().isOnCurrentDesktop(window.windowHandle());
}

bool WindowSpaces::isKey(const QWidget &window)
{
    // Without the first test, a window with no handle would equal the null focus window when
    // nothing has the focus.
    return window.windowHandle() && QGuiApplication::focusWindow() == window.windowHandle();
}

void WindowSpaces::orderFrontRegardless(QWidget &window)
{
    if (collectionBehavior(window) & moveToActiveSpace)
        X11Desktop::shared().moveToCurrentDesktop(handle(window));
    // Clears the minimised bit alone, so a maximised or full-screen state survives.
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    // Mapping a window puts it on the current desktop: claim every desktop again.
    if (collectionBehavior(window) & canJoinAllSpaces)
        X11Desktop::shared().setDesktop(handle(window), X11Desktop::allDesktops);
    window.raise();
}

void WindowSpaces::makeKey(QWidget &window)
{
    window.activateWindow();
}

void WindowSpaces::orderBack(QWidget &window)
{
    window.lower();
}

} // namespace Tavelune
