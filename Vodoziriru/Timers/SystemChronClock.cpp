/*
 * Joins three signs of a time change, a clock set, a new time zone and a resume from sleep, into
 * one call of the stored handler. Timers and alarms are passed on to RunLoopTimer.
 */
#include "Vodoziriru/Timers/SystemChronClock.h"

#include "Vodoziriru/Timers/RunLoopTimer.h"

namespace Vodoziriru {

SystemChronClock::SystemChronClock(QDBusConnection logindBus, QStringList zoneFiles, QObject *parent)
    : QObject(parent)
    , m_zoneWatcher(std::move(zoneFiles))
    , m_clockSet(RunLoopTimer::onClockSet([this] { timeChanged(); }))
{
    connect(&m_zoneWatcher, &Platform::SystemTimeZoneWatcher::timeZoneChanged, this,
        &SystemChronClock::timeChanged);
    if (logindBus.isConnected()) {
        // The slot is found by its name and signature at run time, so renaming prepareForSleep()
        // would still compile but lose the resume notice.
        logindBus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
            SLOT(prepareForSleep(bool)));
    }
}

// Defined here because the header only declares RunLoopTimer, and its unique pointer needs the
// full type to delete it.
SystemChronClock::~SystemChronClock() = default;

QDateTime SystemChronClock::now() const
{
    return QDateTime::currentDateTime();
}

std::unique_ptr<TimerSource::Timer> SystemChronClock::start(
    std::chrono::nanoseconds interval, bool repeats, std::function<void()> fire)
{
    return RunLoopTimer::after(interval, repeats, std::move(fire));
}

std::unique_ptr<TimerSource::Timer> SystemChronClock::alarmAt(const QDateTime &at, std::function<void()> fire)
{
    return RunLoopTimer::at(at, std::move(fire));
}

void SystemChronClock::setTimeChangeHandler(std::function<void()> changed)
{
    m_changed = std::move(changed);
}

void SystemChronClock::prepareForSleep(bool start)
{
    // logind sends true before sleep and false after the resume.
    if (!start)
        timeChanged();
}

void SystemChronClock::timeChanged()
{
    // Calls a copy, so the handler may replace or remove itself while running.
    if (const auto changed = m_changed)
        changed();
}

} // namespace Vodoziriru
