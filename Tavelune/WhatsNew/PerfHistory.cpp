/*
 * Keeps a bounded run of load samples with two running peaks, and sums the samples up as one line
 * of text. Trimming drops old samples but leaves the peaks alone, so a peak may exceed the maximum
 * in that line.
 */
#include "Tavelune/WhatsNew/PerfHistory.h"

#include <algorithm>

namespace Tavelune {

void PerfHistory::add(double cpuPercent, double footprintMB)
{
    samples.push_back({ cpuPercent, footprintMB });
    // Drops the oldest from the front: with 60 allowed and 61 held, one goes.
    if (samples.size() > size_t(maxSamples))
        samples.erase(samples.begin(), samples.end() - maxSamples);
    peakCPUPercent = std::max(peakCPUPercent, cpuPercent);
    peakFootprintMB = std::max(peakFootprintMB, footprintMB);
}

QString PerfHistory::lastHourLine() const
{
    if (samples.empty())
        return QStringLiteral("last hour: no samples yet (sampler runs every 60s)");
    double cpuMin = samples.front().cpuPercent, cpuMax = cpuMin, cpuSum = 0;
    double memMin = samples.front().footprintMB, memMax = memMin, memSum = 0;
    for (const PerfSample &s : samples) {
        cpuMin = std::min(cpuMin, s.cpuPercent);
        cpuMax = std::max(cpuMax, s.cpuPercent);
        cpuSum += s.cpuPercent;
        memMin = std::min(memMin, s.footprintMB);
        memMax = std::max(memMax, s.footprintMB);
        memSum += s.footprintMB;
    }
    const double n = double(samples.size());
    // Cuts toward zero instead of rounding, so 19.9 shows as 19.
    const auto whole = [](double v) { return QString::number(qint64(v)); };
    return QStringLiteral("last hour (%1 samples): cpu min=%2% avg=%3% max=%4%  mem min=%5 avg=%6 max=%7 MB")
        .arg(samples.size())
        .arg(
            whole(cpuMin), whole(cpuSum / n), whole(cpuMax), whole(memMin), whole(memSum / n), whole(memMax));
}

} // namespace Tavelune
