/*
 * Takes the height used for flipping y from the primary screen and lists the screens, checking
 * first that a GUI application exists.
 */
#include "Tavelune/MainWindow/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

namespace Tavelune {

ScreenCoordinates ScreenCoordinates::current()
{
    const QScreen *primary = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    // With a height of 1080, y 100 becomes 980 and converts back to 100; with 0, y merely changes
    // sign.
    return ScreenCoordinates(primary ? primary->geometry().height() : 0);
}

std::vector<QScreen *> ScreenCoordinates::screensPrimaryFirst()
{
    std::vector<QScreen *> screens;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return screens;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.push_back(primary);
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens.push_back(screen);
    }
    return screens;
}

} // namespace Tavelune
