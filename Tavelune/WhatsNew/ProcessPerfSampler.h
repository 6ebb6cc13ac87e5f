#pragma once

#include "Tavelune/Shell/Ports/PerfSampler.h"
#include "Tavelune/WhatsNew/PerfHistory.h"
#include "Tavelune/WhatsNew/ProcessLoad.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace Tavelune {

// What the program was doing when a sample was taken.
struct PerfContext
{
    bool windowVisible = false;
    bool lofiPlaying = false;
    bool soundsPlaying = false;
};

// Measures the program's own CPU use and memory once a minute for the
// diagnostic report, and writes a "perf" line to the event log for every sample
// over 20 % CPU or 400 MB. Main thread; runs until the process ends.
class ProcessPerfSampler final : public QObject, public PerfSampler
{
public:
    static constexpr int intervalMs = 60'000;
    static constexpr double cpuThresholdPercent = 20.0;
    static constexpr double footprintThresholdMB = 400.0;

    struct Environment
    {
        ProcessLoad load;
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
        std::function<PerfContext()> context; // none: the running program's windows and players
    };

    explicit ProcessPerfSampler(Environment environment);
    ProcessPerfSampler();

    // The program's sampler, made on first use.
    static ProcessPerfSampler &shared();

    void start() override;
    bool isStarted() const { return m_timer.isActive(); }
    void sample();

    const PerfHistory &history() const { return m_history; }
    // "win=... lofi=... sounds=...", the state written with a threshold line.
    QString contextText() const;
    // The five lines of the report's "CPU / memory" section.
    QStringList reportLines(bool windowVisible, bool lofiPlaying, bool soundsPlaying, bool alarm) const;

    static PerfContext programContext();

private:
    Environment m_env;
    QTimer m_timer;
    PerfHistory m_history;
    std::optional<double> m_lastCPUSeconds;
    std::optional<QDateTime> m_lastSampleAt;
    double m_launchUptime = 0;
};

} // namespace Tavelune
