/*
 * Feeds the performance sampler from a made-up /proc folder and a clock moved by hand, so CPU,
 * memory and elapsed time are exact. A test writes the figures, advances the clock and takes a
 * sample, then reads the history, the diagnostic log or the report lines. CPU percent comes from
 * the difference between two readings, so the order of start and samples decides the result. The
 * history is also tested alone, without files or a clock.
 */
#include "Tavelune/WhatsNew/DiagLog.h"
#include "Tavelune/WhatsNew/ProcessPerfSampler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Tavelune;

namespace {

// A fixture /proc whose figures the test sets before each sample.
struct FakeProc
{
    QTemporaryDir dir;
    FakeProc()
    {
        // The folder has to exist before the first write, since QFile does not create it.
        QDir(dir.path()).mkdir("self");
        set(0, 100);
        write("uptime", "1000.50 7000.00\n");
    }
    void write(const QString &name, const QByteArray &text) const
    {
        QFile file(dir.path() + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // CPU seconds split over user and system time; memory in MB.
    void set(double cpuSeconds, double megabytes) const
    {
        // The kernel counts CPU time in clock ticks. At 100 per second, 12.5 seconds are 1250
        // ticks, written as 625 and 625; with an odd total the second part takes the extra tick,
        // so the sum stays exact.
        const qint64 ticks = qint64(cpuSeconds * double(sysconf(_SC_CLK_TCK)));
        // The program name contains a space, so splitting the line at spaces from its start would
        // shift the fields. User and system time are the 14th and 15th.
        write("self/stat",
            "4242 (my prog) S 1 2 3 4 5 6 7 8 9 10 " + QByteArray::number(ticks / 2) + " "
                + QByteArray::number(ticks - ticks / 2) + " 0 0 20 0 1 0\n");
        // VmPeak comes first with another figure, so only a reader that picks VmRSS gets the
        // expected memory.
        write("self/status",
            "Name:\tprog\nVmPeak:\t  999 kB\nVmRSS:\t  " + QByteArray::number(qint64(megabytes * 1024))
                + " kB\nThreads: 3\n");
    }
};

// The sampler is declared last because its initializer uses the fixture's path. Its clock captures
// this, so a Rig has to stay where it was built.
struct Rig
{
    FakeProc proc;
    QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    ProcessPerfSampler sampler { { ProcessLoad(proc.dir.path()), [this] { return now; },
        [] {
            // These values appear in threshold lines as win=visible, lofi=idle and sounds=playing.
            return PerfContext { true, false, true };
        } } };

    void sampleAfter(int seconds, double cpuSeconds, double megabytes)
    {
        now = now.addSecs(seconds);
        proc.set(cpuSeconds, megabytes);
        sampler.sample();
    }
};

} // namespace

class tst_PerfSampler : public QObject
{
    Q_OBJECT
private slots:
    void readsTheKernelFigures();
    void unreadableFiguresAreZero();
    void startsOnce();
    void cpuPercentOverTheInterval();
    void thresholds_data();
    void thresholds();
    void historyKeepsSixtyAndRunPeaks();
    void reportLines();
};

void tst_PerfSampler::readsTheKernelFigures()
{
    FakeProc proc;
    proc.set(12.5, 256);
    const ProcessLoad load(proc.dir.path());
    QCOMPARE(load.cpuSeconds(), 12.5);
    QCOMPARE(load.footprintMB(), 256.0);
    QCOMPARE(load.systemUptime(), 1000.5);
}

void tst_PerfSampler::unreadableFiguresAreZero()
{
    // Missing files give zeros and not an error.
    const ProcessLoad load(QStringLiteral("/nonexistent-proc"));
    QCOMPARE(load.cpuSeconds(), 0.0);
    QCOMPARE(load.footprintMB(), 0.0);
    QCOMPARE(load.systemUptime(), 0.0);
}

void tst_PerfSampler::startsOnce()
{
    Rig rig;
    rig.proc.set(5, 100);
    rig.sampler.start();
    QVERIFY(rig.sampler.isStarted());
    rig.proc.set(50, 100); // a second start must not move the baseline
    rig.sampler.start();
    // Measured from the first start: (11 - 5) / 60 seconds is 10 %. From a baseline of 50 the
    // difference would be negative.
    rig.sampleAfter(60, 11, 100);
    QCOMPARE(rig.sampler.history().samples.back().cpuPercent, 10.0);
}

void tst_PerfSampler::cpuPercentOverTheInterval()
{
    Rig rig;
    rig.sampleAfter(60, 3, 100); // no baseline yet
    QCOMPARE(rig.sampler.history().samples.back().cpuPercent, 0.0);
    // The first sample became the baseline: (9 - 3) / 60 is 10 %.
    rig.sampleAfter(60, 9, 100);
    QCOMPARE(rig.sampler.history().samples.back().cpuPercent, 10.0);
    // No time has passed, so there is nothing to divide by and the figure must be 0.
    rig.sampleAfter(0, 12, 100); // the clock did not move
    QCOMPARE(rig.sampler.history().samples.back().cpuPercent, 0.0);
    rig.sampleAfter(-30, 15, 100); // the clock was set back
    QCOMPARE(rig.sampler.history().samples.back().cpuPercent, 0.0);
}

void tst_PerfSampler::thresholds_data()
{
    QTest::addColumn<double>("cpuSeconds");
    QTest::addColumn<double>("megabytes");
    QTest::addColumn<QString>("line");
    // 12 / 60 is exactly 20 %: both limits must be exceeded, not just reached, before a line is
    // logged.
    QTest::newRow("exactly 20 % and 400 MB") << 12.0 << 400.0 << QString();
    // 12.3 / 60 is 20.5 %, over the limit, but the line shows it cut to 20.
    QTest::newRow("20.5 %") << 12.3 << 100.0
                            << "threshold cpu=20% mem=100MB win=visible lofi=idle sounds=playing";
    QTest::newRow("412.7 MB") << 1.0 << 412.7
                              << "threshold cpu=1% mem=412MB win=visible lofi=idle sounds=playing";
}

void tst_PerfSampler::thresholds()
{
    QFETCH(double, cpuSeconds);
    QFETCH(double, megabytes);
    QFETCH(QString, line);
    Rig rig;
    rig.sampler.start();
    // The log is shared by the whole process, so the test compares its contents before and after
    // and does not expect it empty.
    const QStringList before = DiagLog::shared().last(DiagLog::maxEntries);
    rig.sampleAfter(60, cpuSeconds, megabytes);
    const QStringList after = DiagLog::shared().last(DiagLog::maxEntries);
    if (line.isEmpty()) {
        QCOMPARE(after, before);
    } else {
        QVERIFY(!after.isEmpty());
        QVERIFY2(after.back().endsWith("  [perf] " + line), qPrintable(after.back()));
    }
}

void tst_PerfSampler::historyKeepsSixtyAndRunPeaks()
{
    PerfHistory history;
    // The highest values come first and drop out once sixty more follow. Later ones reach only 9 %
    // and 160 MB, so the peaks must be kept apart from the samples.
    history.add(90, 300);
    for (int i = 1; i <= 60; ++i)
        history.add(i % 10, 100 + i);
    QCOMPARE(history.samples.size(), size_t(60));
    QCOMPARE(history.samples.front(), (PerfSample { 1, 101 }));
    QCOMPARE(history.peakCPUPercent, 90.0);
    QCOMPARE(history.peakFootprintMB, 300.0);
}

void tst_PerfSampler::reportLines()
{
    Rig rig;
    // The four flags appear in the context line in this order: window, lofi, sounds, alarm.
    QStringList lines = rig.sampler.reportLines(false, true, false, true);
    QCOMPARE(lines.value(3), "last hour: no samples yet (sampler runs every 60s)");
    QCOMPARE(lines.value(4), "session peaks: cpu=0% mem=0 MB");

    rig.sampler.start();
    rig.sampleAfter(60, 6, 100.9); // 10 %
    // (9.9 - 6) / 60 is 6.5 %. The history line cuts its figures: min 6, and the average of 10 and
    // 6.5, which is 8.25, as 8.
    rig.sampleAfter(60, 9.9, 200.2); // 6.5 %
    // 1121.4 - 1000.5 is 120.9, shown as 121s: the seconds are rounded, as 9.9 to 10s, while
    // percentages and megabytes are cut.
    rig.proc.write("uptime", "1121.4 0\n");
    lines = rig.sampler.reportLines(false, true, false, true);
    QCOMPARE(lines,
        (QStringList {
            "footprint=200 MB  cpuTimeSinceLaunch=10s  uptime=121s",
            "thermalState=unknown  lowPowerMode=unknown",
            "context: window=hidden/occluded lofi=playing sounds=idle alarm=true",
            "last hour (2 samples): cpu min=6% avg=8% max=10%  mem min=100 avg=150 max=200 MB",
            "session peaks: cpu=10% mem=200 MB",
        }));
}

QTEST_GUILESS_MAIN(tst_PerfSampler)
#include "tst_PerfSampler.moc"
