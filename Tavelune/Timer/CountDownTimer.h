#pragma once

#include "Tavelune/Timer/RunningAdjustResult.h"
#include "Tavelune/Timer/Stopwatch.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Tavelune {

// The countdown of one focus or break period. Passive: it owns no timer and
// recomputes its figures (remaining or overtime minutes and seconds, count-up,
// end time, wall clock) only when refresh() is called; objectWillChange() is
// sent once per call that changed something. Main thread only.
class CountDownTimer : public QObject
{
    Q_OBJECT
public:
    using WallClock = std::function<QDateTime()>;

    // The system's wall clock in local time.
    static QDateTime systemNow();
    // The same instant in UTC, which costs no time-zone lookup: the countdown
    // converts to local time only for the texts it makes, so its ticks need none.
    static QDateTime systemNowUtc();

    // A countdown of minutes * 60 + seconds, not running. The clocks are for tests:
    // the stopwatch's monotonic clock and the wall clock of the texts, in any time spec.
    CountDownTimer(int minutes, int seconds, Stopwatch::Clock mediaClock = &Stopwatch::mediaTime,
        WallClock wallClock = &CountDownTimer::systemNowUtc);

    const std::shared_ptr<Stopwatch> &st() const { return m_st; }
    double countDownBase() const { return m_countDownBase; }
    bool timeExpired() const { return m_timeExpired; }
    std::optional<int> mainMin() const { return m_mainMin; }
    std::optional<int> mainSec() const { return m_mainSec; }
    const QString &endTimeHr() const { return m_endTimeHr; }
    const QString &endTimeMin() const { return m_endTimeMin; }
    const QString &clockHr() const { return m_clockHr; }
    const QString &clockMin() const { return m_clockMin; }
    std::optional<int> timePassedUpMin() const { return m_timePassedUpMin; }
    std::optional<int> timePassedUpSec() const { return m_timePassedUpSec; }
    bool publishesToViews() const { return m_publishesToViews; }
    void setPublishesToViews(bool publishes) { m_publishesToViews = publishes; }

    // Pauses the stopwatch only; callers refresh afterwards.
    void pause();
    // Changes the planned length of a running countdown by whole minutes, within limits.
    RunningAdjustResult adjustRunning(int byMinutes);
    // Why adjustRunning(byMinutes) would change nothing now; none when it would apply.
    std::optional<QString> runningAdjustRefusal(int byMinutes) const;
    // Takes over the other countdown's state, sharing its stopwatch.
    void copyState(const CountDownTimer &other);
    void refresh();

    // "-1:15" for -75, "0:45" for 45.
    static QString minutesSecondsText(qint64 seconds);

signals:
    void objectWillChange();

private:
    void setEndTime(qint64 secondsFromNow);

    std::shared_ptr<Stopwatch> m_st;
    double m_countDownBase = 0;
    bool m_timeExpired = false;
    std::optional<int> m_mainMin;
    std::optional<int> m_mainSec;
    QString m_endTimeHr;
    QString m_endTimeMin;
    QString m_clockHr;
    QString m_clockMin;
    std::optional<int> m_timePassedUpMin;
    std::optional<int> m_timePassedUpSec;
    bool m_publishesToViews = true;
    WallClock m_wallClock;
    qint64 m_clockMinuteKey = -1; // the minute the wall-clock texts were made for
    quint64 m_clockGeneration = 0;
};

} // namespace Tavelune
