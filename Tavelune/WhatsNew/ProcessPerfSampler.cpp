/*
 * Turns successive readings of the process's CPU time into percentages on a timer. start() takes
 * the first reading as a baseline; each sample() measures against the previous one, becomes the
 * next baseline, feeds the history and may log a threshold line. The report reads current load
 * afresh but takes averages and peaks from that history. Load, clock and context come from the
 * environment, so they can be replaced together.
 */
#include "Tavelune/WhatsNew/ProcessPerfSampler.h"

#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/MurmelPlayer.h"
#include "Tavelune/WhatsNew/DiagLog.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include <QWidget>

namespace Tavelune {
namespace {

QString truncated(double value)
{
    return QString::number(qint64(value));
}

QString playingOrIdle(bool playing)
{
    return playing ? QStringLiteral("playing") : QStringLiteral("idle");
}

} // namespace

ProcessPerfSampler::ProcessPerfSampler(Environment environment)
    : m_env(std::move(environment))
{
    // Calling an empty std::function throws, so contextText() relies on this being filled in here.
    if (!m_env.context)
        m_env.context = programContext;
    // Taken at construction, not in start(), so the report's uptime counts from the making of this
    // object.
    m_launchUptime = m_env.load.systemUptime();
    m_timer.setInterval(intervalMs);
    // A coarse timer may drift by some percent; sample() divides by the time really passed, so the
    // percentage stays right.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { sample(); });
}

ProcessPerfSampler::ProcessPerfSampler()
    : ProcessPerfSampler(Environment {})
{ }

ProcessPerfSampler &ProcessPerfSampler::shared()
{
    static auto *instance = new ProcessPerfSampler; // lives as long as the process
    return *instance;
}

PerfContext ProcessPerfSampler::programContext()
{
    PerfContext context;
    if (AppDelegate *delegate = AppDelegate::shared())
        if (QWidget *window = delegate->mainWnd())
            context.windowVisible = window->isVisible();
    auto &lofi = MainViewModel::shared().lofiTransport();
    // Counts as playing only when the transport is both playing and sounding.
    context.lofiPlaying = lofi.isPlaying() && lofi.isSounding();
    context.soundsPlaying = MurmelPlayer::shared().isPlaying();
    return context;
}

void ProcessPerfSampler::start()
{
    // A second call must not move the baseline or restart the countdown of a running timer.
    if (m_timer.isActive())
        return;
    m_lastCPUSeconds = m_env.load.cpuSeconds();
    m_lastSampleAt = m_env.now();
    m_timer.start();
}

void ProcessPerfSampler::sample()
{
    const QDateTime now = m_env.now();
    const double cpuSeconds = m_env.load.cpuSeconds();
    const double footprint = m_env.load.footprintMB();
    double cpuPercent = 0;
    if (m_lastCPUSeconds && m_lastSampleAt) {
        // With 3 s of CPU time over 60 s this gives 5 %. Without a baseline, or when the clock has
        // not moved forward, the percentage stays 0; a CPU reading below the last one is clamped
        // to 0.
        const double interval = double(m_lastSampleAt->msecsTo(now)) / 1000.0;
        if (interval > 0)
            cpuPercent = std::max(0.0, (cpuSeconds - *m_lastCPUSeconds) / interval * 100.0);
    }
    m_lastCPUSeconds = cpuSeconds;
    m_lastSampleAt = now;
    m_history.add(cpuPercent, footprint);
    // Exactly 20 % or 400 MB is not logged. The values are cut to whole numbers, so 20.4 is logged
    // as 20.
    if (cpuPercent > cpuThresholdPercent || footprint > footprintThresholdMB)
        DiagLog::shared().log(QStringLiteral("perf"),
            QStringLiteral("threshold cpu=%1% mem=%2MB %3")
                .arg(truncated(cpuPercent), truncated(footprint), contextText()));
}

QString ProcessPerfSampler::contextText() const
{
    const PerfContext context = m_env.context();
    return QStringLiteral("win=%1 lofi=%2 sounds=%3")
        .arg(context.windowVisible ? QStringLiteral("visible") : QStringLiteral("hidden"),
            playingOrIdle(context.lofiPlaying), playingOrIdle(context.soundsPlaying));
}

QStringList ProcessPerfSampler::reportLines(
    bool windowVisible, bool lofiPlaying, bool soundsPlaying, bool alarm) const
{
    const auto boolText = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    const double uptime = m_env.load.systemUptime() - m_launchUptime;
    return {
        QStringLiteral("footprint=%1 MB  cpuTimeSinceLaunch=%2s  uptime=%3s")
            .arg(truncated(m_env.load.footprintMB()), QString::number(m_env.load.cpuSeconds(), 'f', 0),
                QString::number(uptime, 'f', 0)),
        // Linux reports neither a thermal state nor a low-power mode to a program.
        QStringLiteral("thermalState=unknown  lowPowerMode=unknown"),
        QStringLiteral("context: window=%1 lofi=%2 sounds=%3 alarm=%4")
            .arg(windowVisible ? QStringLiteral("visible") : QStringLiteral("hidden/occluded"),
                playingOrIdle(lofiPlaying), playingOrIdle(soundsPlaying), boolText(alarm)),
        m_history.lastHourLine(),
        QStringLiteral("session peaks: cpu=%1% mem=%2 MB")
            .arg(truncated(m_history.peakCPUPercent), truncated(m_history.peakFootprintMB)),
    };
}

} // namespace Tavelune
