/*
 * Collects the window list and the screens, passes them to the geometry decision and adds what
 * concerns the given window itself. The list is read once, so the full-screen answer and the
 * `listed` flag describe the same moment.
 */
#include "Tavelune/MainWindow/FullScreenProbe.h"

#include "Tavelune/MainWindow/FullScreenGeometry.h"
#include "Tavelune/MainWindow/ScreenCoordinates.h"
#include "Tavelune/MainWindow/WindowSpaces.h"
#include "Tavelune/MainWindow/X11Desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Tavelune {

FullScreenState FullScreenProbe::fullScreenState(const QWidget &window)
{
    FullScreenGeometry::Inputs inputs;
    inputs.windowInfo = X11Desktop::shared().windowList();
    const ScreenCoordinates coordinates = ScreenCoordinates::current();
    // The primary screen has to come first, because the geometry takes its flip height from that
    // entry. Insets are left at zero, so the safe area equals the frame.
    for (const QScreen *screen : ScreenCoordinates::screensPrimaryFirst())
        inputs.screens.push_back({ coordinates.rectFromQt(QRectF(screen->geometry())), {} });
    // If there is no primary screen either, the input stays empty and the result is not full
    // screen.
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen)
        inputs.screen = ProbeScreen { coordinates.rectFromQt(QRectF(screen->geometry())), {} };
    inputs.ownPid = QCoreApplication::applicationPid();

    // A widget has no window handle until its native window is created; the number is 0 then.
    const quint64 number = window.windowHandle() ? quint64(window.windowHandle()->winId()) : 0;
    FullScreenState state;
    state.listed = std::any_of(inputs.windowInfo.begin(), inputs.windowInfo.end(),
        [number](const WindowInfo &info) { return info.number == number; });
    const FullScreenGeometry geometry = FullScreenGeometry::probe(inputs);
    state.fullScreen = geometry.isFullScreen;
    state.onActiveSpace = WindowSpaces::isOnActiveSpace(window);
    state.report = geometry.report;
    return state;
}

} // namespace Tavelune
