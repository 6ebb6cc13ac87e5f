/*
 * Keeps a resting value and a list of segments sorted by start time, and computes the current
 * number from the clock on each read. animateTo() inserts a segment and starts the frame timer;
 * each frame drops finished segments and emits changed() until nothing is left to run. The timer
 * only prompts repainting and never advances the value itself.
 */
#include "MoreUI/Painting/AnimatedValue.h"

#include "MoreUI/Painting/AnimationSwitch.h"

#include <QWidget>

#include <algorithm>

namespace MoreUI {

namespace {

double segmentValue(double from, double to, const Animation &animation, double elapsed)
{
    return from + (to - from) * animation.progress(elapsed);
}

} // namespace

AnimatedValue::AnimatedValue(double initial, QObject *owner, const AnimationClock &clock)
    : QObject(owner)
    , m_clock(&clock)
    , m_base(initial)
{
    m_frames.setInterval(16);
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &AnimatedValue::frame);
}

// The last segment to have begun decides, even if an earlier one has not finished; before the
// first begins, the resting value holds.
double AnimatedValue::valueAt(double time) const
{
    double current = m_base;
    const Segment *running = nullptr;
    for (const Segment &s : m_segments) {
        if (s.start > time)
            break;
        running = &s;
    }
    if (running)
        current = segmentValue(running->from, running->to, running->animation, time - running->start);
    return current;
}

double AnimatedValue::value() const
{
    return valueAt(m_clock->now());
}

double AnimatedValue::target() const
{
    return m_segments.empty() ? m_base : m_segments.back().to;
}

bool AnimatedValue::isAnimating() const
{
    const double now = m_clock->now();
    // A segment still waiting for its start counts as well, which keeps the frame timer alive
    // through a delay.
    return std::any_of(m_segments.begin(), m_segments.end(),
        [now](const Segment &s) { return s.start + s.animation.totalDuration() > now; });
}

void AnimatedValue::prune(double now)
{
    // Segments followed by one that has begun are over; a begun last segment
    // that has reached its end becomes the resting value.
    auto firstFuture = std::find_if(
        m_segments.begin(), m_segments.end(), [now](const Segment &s) { return s.start > now; });
    // With starts at 1, 2 and 5 and now at 3, the first is erased; the second still supplies the
    // value until 5.
    if (firstFuture - m_segments.begin() > 1)
        m_segments.erase(m_segments.begin(), firstFuture - 1);
    if (m_segments.size() == 1) {
        const Segment &last = m_segments.front();
        if (last.start + last.animation.totalDuration() <= now) {
            m_base = last.to;
            m_segments.clear();
        }
    }
}

void AnimatedValue::animateTo(double target, const Animation &animation)
{
    const auto *widget = qobject_cast<const QWidget *>(parent());
    // Taking the target at once also discards delayed targets scheduled earlier.
    if (animation.isNone() || (widget && !animationsEnabled(widget))) {
        setValue(target);
        return;
    }
    const double now = m_clock->now();
    prune(now);
    // The delay moves into the start time and is removed from the animation, or it would be waited
    // for twice.
    Segment segment { now + animation.startDelay(), 0, target, animation.delay(0) };
    // Among equal starts the new segment goes last, so the latest call wins.
    auto at = std::upper_bound(m_segments.begin(), m_segments.end(), segment.start,
        [](double start, const Segment &s) { return start < s.start; });
    at = m_segments.insert(at, segment);
    // Each segment starts from what the one before it shows at that moment.
    for (auto s = at; s != m_segments.end(); ++s)
        s->from = s == m_segments.begin() ? m_base : valueAt(s->start - 1e-12);
    if (!m_frames.isActive())
        m_frames.start();
    emit changed();
}

// Emits even when the number is unchanged; the paging strip relies on that to lay out its new
// pages.
void AnimatedValue::setValue(double value)
{
    m_segments.clear();
    m_base = value;
    m_frames.stop();
    emit changed();
}

void AnimatedValue::frame()
{
    // Pruning and stopping come before the signal, so listeners of the last frame see the resting
    // value and isAnimating() false.
    prune(m_clock->now());
    if (!isAnimating())
        m_frames.stop();
    emit changed();
}

} // namespace MoreUI
