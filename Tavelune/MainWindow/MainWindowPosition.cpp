/*
 * Saves the place the user drags the main window to and puts the window back there later. Moves
 * pass through noteMove(), which drops those made by the program, those soon after a placement and
 * those too small to matter, then keeps the point and restarts a one-shot timer; flush() writes it
 * as text. restore() reads that text, checks it against the screens and fits the window in. Saved
 * points have y growing upwards, so they are converted on the way from and to Qt.
 */
#include "Tavelune/MainWindow/MainWindowPosition.h"

#include "Tavelune/MainWindow/ScreenCoordinates.h"

#include "Platform/UserDefaults.h"

#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Tavelune {

QDateTime &MainWindowPosition::ignoreMovesUntil()
{
    static QDateTime until(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return until;
}

void MainWindowPosition::noteMove(const QPointF &topLeft, const QDateTime &now, bool windowVisible, bool byUser)
{
    if (placementDepth > 0 || now < ignoreMovesUntil() || !windowVisible || !byUser)
        return;
    // The unsaved point is compared first, since the stored one is older during a drag. With 100,
    // 800 as the last point, 100.4, 800.6 is dropped and 101, 800 is kept.
    std::optional<QPointF> last = pendingTopLeft;
    if (!last) {
        if (const auto stored = Platform::UserDefaults::standard().string(QString::fromLatin1(defaultsKey)))
            last = pointFromText(*stored);
    }
    if (last && std::abs(topLeft.x() - last->x()) < 1.0 && std::abs(topLeft.y() - last->y()) < 1.0)
        return;

    mainWindowAtDefaultPosition = false;
    pendingTopLeft = topLeft;
    // Deleting the old timer restarts the wait, so a drag with many moves leads to one write 250
    // ms after the last.
    delete std::exchange(saveTimer, nullptr);
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(std::chrono::milliseconds(std::lround(saveDelay * 1000)));
    QObject::connect(timer, &QTimer::timeout, timer, [timer] { saveTimerFired(timer); });
    saveTimer = timer;
    timer->start();
}

void MainWindowPosition::noteMoved(const QWidget &window)
{
    noteMovedTo(window, window.frameGeometry().topLeft());
}

void MainWindowPosition::noteMovedTo(const QWidget &window, QPoint topLeft)
{
    noteMove(ScreenCoordinates::current().pointFromQt(topLeft), QDateTime::currentDateTimeUtc(), window.isVisible(),
        userMoveUnderWay);
}

void MainWindowPosition::beginUserMove()
{
    userMoveUnderWay = true;
}

void MainWindowPosition::endUserMove(const QWidget &window, QPoint topLeft)
{
    if (!userMoveUnderWay)
        return;
    // The point is noted while the flag is still set; cleared first, the move would count as the
    // program's and be dropped.
    noteMovedTo(window, topLeft);
    userMoveUnderWay = false;
}

bool MainWindowPosition::restore(QWidget &window)
{
    const auto stored = Platform::UserDefaults::standard().string(QString::fromLatin1(defaultsKey));
    if (!stored)
        return false;
    const std::optional<QPointF> point = pointFromText(*stored);
    if (!point || !isOnScreen(*point, screenFrames()))
        return false;
    const QPoint topLeft = ScreenCoordinates::current().pointToQt(*point).toPoint();
    // The frame geometry includes the window's decorations, matching what move() positions.
    QRect frame = window.frameGeometry();
    frame.moveTopLeft(topLeft);
    if (const QScreen *screen = QGuiApplication::screenAt(topLeft))
        frame = constrained(frame, screen->availableGeometry());
    window.move(frame.topLeft());
    return true;
}

std::vector<QRectF> MainWindowPosition::screenFrames()
{
    const ScreenCoordinates coordinates = ScreenCoordinates::current();
    std::vector<QRectF> frames;
    for (const QScreen *screen : ScreenCoordinates::screensPrimaryFirst())
        frames.push_back(coordinates.rectFromQt(QRectF(screen->availableGeometry())));
    return frames;
}

bool MainWindowPosition::isOnScreen(const QPointF &point, const std::vector<QRectF> &frames)
{
    // On a frame from 0 to 1920 across and 0 to 1080 up, x may run from 0 to 1896 and y from 24 to
    // 1080, which keeps a corner of the window within reach.
    for (const QRectF &r : frames) {
        // y grows upwards here: top() is the lower edge, bottom() the upper one.
        if (r.left() <= point.x() && point.x() <= r.right() - 24 && r.top() + 24 <= point.y()
            && point.y() <= r.bottom())
            return true;
    }
    return false;
}

QRect MainWindowPosition::constrained(const QRect &frame, const QRect &area)
{
    QRect result = frame;
    // The size is cut first so that the clamps below have an upper bound no less than the lower. A
    // 392 wide frame at left 1800 in an area from 0 to 1920 moves to 1528.
    result.setWidth(std::min(frame.width(), area.width()));
    result.setHeight(std::min(frame.height(), area.height()));
    result.moveLeft(std::clamp(result.left(), area.left(), area.left() + area.width() - result.width()));
    result.moveTop(std::clamp(result.top(), area.top(), area.top() + area.height() - result.height()));
    return result;
}

void MainWindowPosition::beginPlacement()
{
    ++placementDepth;
}

void MainWindowPosition::endPlacement(const QDateTime &now)
{
    // Placements may nest, and moves count again only when each begin has had its end and a
    // further 300 ms have passed, which covers late move events.
    --placementDepth;
    ignoreMovesUntil() = now.addMSecs(std::lround(settleTime * 1000));
}

void MainWindowPosition::saveTimerFired(QTimer *timer)
{
    Q_UNUSED(timer)
    flush();
}

void MainWindowPosition::flush()
{
    if (QTimer *timer = std::exchange(saveTimer, nullptr)) {
        timer->stop();
        // The flush may run inside the timer's own timeout.
        timer->deleteLater();
    }
    // Taking the point out as it is written makes a second flush do nothing.
    if (const std::optional<QPointF> point = std::exchange(pendingTopLeft, std::nullopt))
        Platform::UserDefaults::standard().setString(QString::fromLatin1(defaultsKey), pointText(*point));
}

QString MainWindowPosition::pointText(const QPointF &point)
{
    // The shortest form that reads back to the same double, so 100.5 and 800 become "{100.5,
    // 800}".
    const auto number
        = [](double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); };
    return QStringLiteral("{%1, %2}").arg(number(point.x()), number(point.y()));
}

std::optional<QPointF> MainWindowPosition::pointFromText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*\{\s*([^,\s]+)\s*,\s*([^}\s]+)\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern only splits the text; "{a, 2}" matches it and is turned down here.
    bool xOk = false;
    bool yOk = false;
    const double x = match.captured(1).toDouble(&xOk);
    const double y = match.captured(2).toDouble(&yOk);
    if (!xOk || !yOk)
        return std::nullopt;
    return QPointF(x, y);
}

} // namespace Tavelune
