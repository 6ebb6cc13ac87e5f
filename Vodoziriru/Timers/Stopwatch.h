#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace Vodoziriru {

// Measures wall-clock time between a start and a stop, in seconds on the
// absolute clock (seconds since 2001-01-01 00:00:00 UTC). start() on a stopwatch
// that has a start keeps it; restart() replaces it. Meant for one thread at a time.
class Stopwatch
{
public:
    using Clock = std::function<double()>;

    static double absoluteTime();

    explicit Stopwatch(Clock now = &Stopwatch::absoluteTime);
    virtual ~Stopwatch() = default;

    double elapsedS() const;
    double elapsedMs() const { return elapsedS() * 1000.0; }

    std::optional<double> startTime() const { return m_startTime; }
    std::optional<double> endTime() const { return m_endTime; }
    bool isGoing() const { return m_isGoing; }

    Stopwatch &start(const std::optional<QString> &label = std::nullopt);
    Stopwatch &restart(const std::optional<QString> &label = std::nullopt);
    void stop();
    void reset();

    // Debug output only: "label: 1.5 sec" (or "1500 ms"), the label and its
    // separator left out when none is given.
    void printS(const std::optional<QString> &label = std::nullopt) const;
    void printMs(const std::optional<QString> &label = std::nullopt) const;

private:
    std::optional<double> m_startTime;
    std::optional<double> m_endTime;
    bool m_isGoing = false;
    Clock m_now;
};

} // namespace Vodoziriru
