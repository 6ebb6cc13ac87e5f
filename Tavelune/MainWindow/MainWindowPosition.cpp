#include "Tavelune/MainWindow/MainWindowPosition.h"

#include "Platform/UserDefaults.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimer>

#include <cmath>

namespace Tavelune {

QDateTime &MainWindowPosition::ignoreMovesUntil()
{
    static QDateTime until(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return until;
}

void MainWindowPosition::noteMove(
    const QPointF &topLeft, const QDateTime &now, bool windowVisible, bool mouseButtonDown)
{
    if (placementDepth > 0 || now < ignoreMovesUntil() || !windowVisible || !mouseButtonDown)
        return;
    std::optional<QPointF> last = pendingTopLeft;
    if (!last) {
        if (const auto stored = Platform::UserDefaults::standard().string(QString::fromLatin1(defaultsKey)))
            last = pointFromText(*stored);
    }
    if (last && std::abs(topLeft.x() - last->x()) < 1.0 && std::abs(topLeft.y() - last->y()) < 1.0)
        return;

    pendingTopLeft = topLeft;
    delete std::exchange(saveTimer, nullptr);
    auto *timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(std::chrono::milliseconds(std::lround(saveDelay * 1000)));
    QObject::connect(timer, &QTimer::timeout, timer, [timer] { saveTimerFired(timer); });
    saveTimer = timer;
    timer->start();
}

void MainWindowPosition::beginPlacement()
{
    ++placementDepth;
}

void MainWindowPosition::endPlacement(const QDateTime &now)
{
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
    if (const std::optional<QPointF> point = std::exchange(pendingTopLeft, std::nullopt))
        Platform::UserDefaults::standard().setString(QString::fromLatin1(defaultsKey), pointText(*point));
}

QString MainWindowPosition::pointText(const QPointF &point)
{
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
    bool xOk = false;
    bool yOk = false;
    const double x = match.captured(1).toDouble(&xOk);
    const double y = match.captured(2).toDouble(&yOk);
    if (!xOk || !yOk)
        return std::nullopt;
    return QPointF(x, y);
}

} // namespace Tavelune
