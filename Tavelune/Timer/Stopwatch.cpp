/*
 * Adds up running time from the span in progress and the total of earlier spans: start() opens a
 * span, pause() folds it into the total, and reset() clears both.
 */
#include "Tavelune/Timer/Stopwatch.h"

#include <time.h>

namespace Tavelune {

double Stopwatch::mediaTime()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

Stopwatch::Stopwatch(std::optional<double> startTime, Clock now)
    : m_startTime(startTime)
    , m_now(std::move(now))
{ }

double Stopwatch::elapsed() const
{
    // Keyed on the start time rather than isGoing: pause() clears isGoing first
    // and still needs the running span.
    if (m_startTime)
        return m_now() - *m_startTime + m_memoredTime.value_or(0) + m_offlinetTime.value_or(0);
    return m_memoredTime.value_or(0);
}

Stopwatch &Stopwatch::start()
{
    // A repeated start() keeps the start time, so the span in progress is not cut short.
    if (!m_isGoing) {
        m_isGoing = true;
        m_startTime = m_now();
    }
    return *this;
}

void Stopwatch::pause()
{
    m_isGoing = false;
    // Must come before the start time is cleared. With 10 s accumulated, a start at 100 and a
    // clock at 130, this stores 40; a second pause() finds no start time and keeps 40.
    m_memoredTime = elapsed();
    m_offlinetTime.reset();
    m_startTime.reset();
}

void Stopwatch::restart()
{
    m_isGoing = true;
    m_memoredTime.reset();
    m_startTime = m_now();
}

void Stopwatch::reset()
{
    m_memoredTime.reset();
    m_startTime.reset();
    m_offlinetTime.reset();
    m_isGoing = false;
}

} // namespace Tavelune
