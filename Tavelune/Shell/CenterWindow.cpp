/*
 * Centres a window, frame included, in its screen's available area, or leaves it alone when there
 * is no screen.
 */
#include "Tavelune/Shell/CenterWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace Tavelune {

void centerWindow(QWidget &window, double offsetX, double offsetY)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect v = screen->availableGeometry();
    const QRect frame = window.frameGeometry();
    const double x = v.x() + (v.width() - frame.width()) * 0.5 + offsetX;
    // Y grows downwards, so a positive offsetY raises the window: 1040 high, frame 300, offset 20
    // gives 350.
    const double y = v.y() + (v.height() - frame.height()) * 0.5 - offsetY;
    window.move(int(std::lround(x)), int(std::lround(y)));
}

} // namespace Tavelune
