#pragma once

#include <QStringList>

#include <vector>

namespace Tavelune {

// One measurement of the program's own load: percent of one core (over 100 on
// several) and resident memory in MB (1 MB = 1,048,576 bytes).
struct PerfSample
{
    double cpuPercent = 0;
    double footprintMB = 0;
    bool operator==(const PerfSample &) const = default;
};

// The newest samples (about the last hour) and the peaks of the whole run.
struct PerfHistory
{
    std::vector<PerfSample> samples;
    double peakCPUPercent = 0;
    double peakFootprintMB = 0;
    int maxSamples = 60;

    void add(double cpuPercent, double footprintMB);
    // "last hour: ..." with the minimum, average and maximum of the samples.
    QString lastHourLine() const;
    bool operator==(const PerfHistory &) const = default;
};

} // namespace Tavelune
