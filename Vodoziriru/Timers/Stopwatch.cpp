/*
 * Derives elapsed time from an optional start, an optional end and a running flag. While running,
 * the clock is read on each query; after stop() the stored end is used. The print methods format
 * that value for the debug log, and builds with NDEBUG drop the output.
 */
#include "Vodoziriru/Timers/Stopwatch.h"

#include <QLocale>
#include <QLoggingCategory>

#include <ctime>

namespace Vodoziriru {

namespace {

#ifndef NDEBUG
Q_LOGGING_CATEGORY(lcStopwatch, "vodoziriru.stopwatch")
#endif

// 2001-01-01 00:00:00 UTC in Unix time.
constexpr double kReferenceDate = 978307200.0;

QString line(const std::optional<QString> &label, double value, const char *unit)
{
    QString text = label ? *label + QStringLiteral(": ") : QString();
    return text + QString::number(value, 'g', QLocale::FloatingPointShortest) + QLatin1String(unit);
}

void debugLine(const QString &text)
{
#ifndef NDEBUG
    qCDebug(lcStopwatch).noquote() << text;
#else
    Q_UNUSED(text);
#endif
}

} // namespace

double Stopwatch::absoluteTime()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) - kReferenceDate + double(now.tv_nsec) / 1e9;
}

Stopwatch::Stopwatch(Clock now)
    : m_now(std::move(now))
{ }

double Stopwatch::elapsedS() const
{
    // A stop() without a start stores an end time, but the result stays 0.
    if (!m_startTime)
        return 0;
    if (m_isGoing)
        return m_now() - *m_startTime;
    if (!m_endTime)
        return 0;
    return *m_endTime - *m_startTime;
}

Stopwatch &Stopwatch::start(const std::optional<QString> &label)
{
    // A pause counts as elapsed time: start at 10, stop at 12, start again at 15, and at 16 the
    // result is 6.
    if (!m_startTime)
        m_startTime = m_now();
    m_isGoing = true;
    if (label)
        debugLine(QStringLiteral("start: ") + *label);
    return *this;
}

Stopwatch &Stopwatch::restart(const std::optional<QString> &label)
{
    // The old end time stays readable through endTime(), but elapsedS() ignores it while running,
    // and the next stop() replaces it.
    m_startTime = m_now();
    m_isGoing = true;
    if (label)
        debugLine(QStringLiteral("restart: ") + *label);
    return *this;
}

void Stopwatch::stop()
{
    m_endTime = m_now();
    m_isGoing = false;
}

void Stopwatch::reset()
{
    m_startTime.reset();
    m_endTime.reset();
    m_isGoing = false;
}

void Stopwatch::printS(const std::optional<QString> &label) const
{
    debugLine(line(label, elapsedS(), " sec"));
}

void Stopwatch::printMs(const std::optional<QString> &label) const
{
    debugLine(line(label, elapsedMs(), " ms"));
}

} // namespace Vodoziriru
