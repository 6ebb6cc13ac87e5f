#pragma once

#include "Vodoziriru/Timers/ChronClock.h"

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

#include "Platform/SystemTimeZoneWatcher.h"

namespace Vodoziriru {

class RunLoopTimer;

// The wall clock and kernel timers of this computer. Time changes are a set of
// the clock, a change of the system time zone, and logind's PrepareForSleep(false)
// after a resume; without a system bus there are no resume notices and nothing
// else changes. Lives on the thread that made it, which needs an event loop.
class SystemChronClock final : public QObject, public ChronClock
{
    Q_OBJECT
public:
    explicit SystemChronClock(QDBusConnection logindBus = QDBusConnection::systemBus(),
        QStringList zoneFiles = Platform::SystemTimeZoneWatcher::systemZoneFiles(),
        QObject *parent = nullptr);
    ~SystemChronClock() override;

    QDateTime now() const override;
    std::unique_ptr<Timer> start(
        std::chrono::nanoseconds interval, bool repeats, std::function<void()> fire) override;
    std::unique_ptr<Timer> alarmAt(const QDateTime &at, std::function<void()> fire) override;
    void setTimeChangeHandler(std::function<void()> changed) override;

private Q_SLOTS:
    void prepareForSleep(bool start);

private:
    void timeChanged();

    Platform::SystemTimeZoneWatcher m_zoneWatcher;
    std::unique_ptr<RunLoopTimer> m_clockSet;
    std::function<void()> m_changed;
};

} // namespace Vodoziriru
