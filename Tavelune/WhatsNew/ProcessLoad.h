#pragma once

#include <QString>

namespace Tavelune {

// The program's own CPU time and resident memory as the kernel reports them in
// "<procRoot>/self/stat" and "<procRoot>/self/status"; 0 when unreadable.
class ProcessLoad final
{
public:
    ProcessLoad()
        : ProcessLoad(QStringLiteral("/proc"))
    { }
    explicit ProcessLoad(QString procRoot);

    // User plus system time of the process, in seconds.
    double cpuSeconds() const;
    // VmRSS in MB (1 MB = 1,048,576 bytes).
    double footprintMB() const;
    // Seconds since the system started.
    double systemUptime() const;

private:
    QString m_procRoot;
};

} // namespace Tavelune
