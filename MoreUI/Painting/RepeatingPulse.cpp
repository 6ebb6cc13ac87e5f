/*
 * Computes a back-and-forth value from the time since the start. The timer only emits changed() to
 * prompt a new reading and carries no progress, so late or lost frames do not shift the swing.
 */
#include "MoreUI/Painting/RepeatingPulse.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QWidget>

#include <cmath>

namespace MoreUI {

RepeatingPulse::RepeatingPulse(
    double rest, double far, double halfPeriod, QObject *owner, const AnimationClock &clock)
    : QObject(owner)
    , m_clock(&clock)
    , m_rest(rest)
    , m_far(far)
    , m_curve(Animation::easeInOut(halfPeriod))
    , m_halfPeriod(halfPeriod)
{
    m_frames.setInterval(16);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &RepeatingPulse::changed);
}

void RepeatingPulse::start(double delay)
{
    m_start = m_clock->now() + delay;
    m_running = true;
    m_frames.start();
    emit changed();
}

void RepeatingPulse::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_frames.stop();
    // Emitted after m_running is cleared, so a listener that reads value() now gets the rest
    // value.
    emit changed();
}

double RepeatingPulse::value() const
{
    const auto *widget = qobject_cast<const QWidget *>(parent());
    const double elapsed = m_clock->now() - m_start;
    if (!m_running || elapsed <= 0 || m_halfPeriod <= 0 || (widget && !animationsEnabled(widget)))
        return m_rest;
    // With a half period of 0.5 s and 0.75 s elapsed, swings is 1.5 and whole is 1: the pulse is
    // 0.25 s into an odd swing, so its progress is mirrored.
    const double swings = elapsed / m_halfPeriod;
    const double whole = std::floor(swings);
    double progress = m_curve.progress((swings - whole) * m_halfPeriod);
    if (std::fmod(whole, 2.0) != 0.0)
        progress = 1.0 - progress; // on the way back
    return m_rest + (m_far - m_rest) * progress;
}

} // namespace MoreUI
