#pragma once

#include <functional>
#include <optional>

namespace Tavelune {

// Measures the running time of a countdown in seconds on a monotonic clock that
// stands still while the computer sleeps. Elapsed time is the running span (while
// a start time is set) plus what earlier spans accumulated.
class Stopwatch final
{
public:
    using Clock = std::function<double()>;

    // Seconds on CLOCK_MONOTONIC.
    static double mediaTime();

    explicit Stopwatch(std::optional<double> startTime = std::nullopt, Clock now = &Stopwatch::mediaTime);

    std::optional<double> startTime() const { return m_startTime; }
    std::optional<double> offlinetTime() const { return m_offlinetTime; }
    void setOfflinetTime(std::optional<double> seconds) { m_offlinetTime = seconds; }
    bool isGoing() const { return m_isGoing; }
    std::optional<double> memoredTime() const { return m_memoredTime; }
    // Written directly when a running timer is restored after a relaunch.
    void setMemoredTime(std::optional<double> seconds) { m_memoredTime = seconds; }
    const Clock &now() const { return m_now; }

    double elapsed() const;

    Stopwatch &start();
    void pause();
    void restart();
    void reset();

private:
    std::optional<double> m_startTime;
    std::optional<double> m_offlinetTime;
    bool m_isGoing = false;
    std::optional<double> m_memoredTime;
    Clock m_now;
};

} // namespace Tavelune
