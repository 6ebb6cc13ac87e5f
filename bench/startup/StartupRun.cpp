// Starts the program and a bare Qt window in turn, in fresh home folders (the
// program's as a returning user's, so that it shows the main panel at once
// instead of the first-run introduction), and reports for each: the time from exec to the first paint of its window, the
// proportional resident memory 3 s after it, and, for the program, the CPU
// time and context switches while hidden and idle and while counting down on
// screen. Runs on the X server and session bus it is given (bench/startup.sh).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void sleepSeconds(double s)
{
    QThread::usleep(qulonglong(s * 1e6));
}

qint64 pssKiB(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// CPU time in ms of the whole process.
double cpuMs(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// Context switches of the main thread, and of all threads.
std::pair<qint64, qint64> switches(qint64 pid)
{
    const auto read = [](const QString &path) {
        QFile file(path);
        qint64 sum = 0;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                if (line.contains("ctxt_switches:"))
                    sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
        }
        return sum;
    };
    qint64 all = 0;
    for (const QString &task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        all += read(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
    return { read(QStringLiteral("/proc/%1/status").arg(pid)), all };
}

// The Qt libraries mapped into the process.
QStringList qtLibraries(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/maps").arg(pid));
    QStringList names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const int at = line.indexOf("libQt6");
        if (at < 0)
            continue;
        const QString name = QString::fromLatin1(line.mid(at, line.indexOf(".so", at) - at));
        if (!names.contains(name))
            names << name;
    }
    names.sort();
    return names;
}

struct Started
{
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryDir> home;
    double startupMs = -1;
};

Started start(const QString &program)
{
    Started s;
    s.home = std::make_unique<QTemporaryDir>();
    QDir(s.home->path()).mkpath(QStringLiteral(".config/Tavelune"));
    QFile settings(s.home->filePath(QStringLiteral(".config/Tavelune/defaults.json")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(R"({"appConfig": "{\"firstRun\": false}"})");
    settings.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), s.home->path());
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.insert(QStringLiteral("TAVELUNE_PRINT_FIRST_EXPOSE"), QStringLiteral("1"));
    s.process = std::make_unique<QProcess>();
    s.process->setProcessEnvironment(env);
    s.process->setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 t0 = monotonicNs();
    s.process->start(program, {});
    s.process->waitForStarted();
    while (s.process->waitForReadyRead(20000)) {
        const QByteArray line = s.process->readLine();
        if (line.startsWith("first-expose ")) {
            s.startupMs = double(line.mid(13).trimmed().toLongLong() - t0) / 1e6;
            break;
        }
    }
    return s;
}

void stop(Started &s)
{
    s.process->terminate();
    s.process->waitForFinished(20000);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void xdotool(const QStringList &args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
}

// A key pressed in the program's shown window.
void keyToPanel(qint64 pid, const QString &key)
{
    xdotool({ QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
        QString::number(pid), QStringLiteral("--name"), QStringLiteral("."), QStringLiteral("key"), QStringLiteral("--window"), QStringLiteral("%1"), key });
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString program = QStringLiteral(TAVELUNE_PROGRAM);
    const QString bare = QStringLiteral(BARE_WINDOW);
    constexpr int runs = 5;

    std::vector<double> startup[2], pss[2];
    QStringList loaded[2];
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            Started s = start(which == 0 ? bare : program);
            sleepSeconds(3);
            startup[which].push_back(s.startupMs);
            pss[which].push_back(double(pssKiB(s.process->processId())) / 1024.0);
            loaded[which] = qtLibraries(s.process->processId());
            stop(s);
        }
    }
    const char *names[2] = { "bare window", "tavelune" };
    for (int which = 0; which < 2; ++which) {
        out << QStringLiteral("%1: exec to first paint min %2 ms, median %3 ms; PSS after 3 s min %4 MiB, median %5 MiB\n")
                   .arg(QLatin1String(names[which]))
                   .arg(*std::min_element(startup[which].begin(), startup[which].end()), 0, 'f', 1)
                   .arg(median(startup[which]), 0, 'f', 1)
                   .arg(*std::min_element(pss[which].begin(), pss[which].end()), 0, 'f', 1)
                   .arg(median(pss[which]), 0, 'f', 1);
    }
    out << QStringLiteral("Qt libraries loaded: bare window %1; tavelune %2\n")
               .arg(loaded[0].join(QLatin1Char(' ')), loaded[1].join(QLatin1Char(' ')));
    out << QStringLiteral("ratio (median): start-up %1x, memory %2x\n")
               .arg(median(startup[1]) / median(startup[0]), 0, 'f', 2)
               .arg(median(pss[1]) / median(pss[0]), 0, 'f', 2);
    out.flush();

    // Hidden and idle: Escape in the shown panel hides it.
    Started s = start(program);
    const qint64 pid = s.process->processId();
    sleepSeconds(7);
    keyToPanel(pid, QStringLiteral("Escape"));
    sleepSeconds(1);
    const double cpu0 = cpuMs(pid);
    const auto [main0, all0] = switches(pid);
    sleepSeconds(30);
    const double cpu1 = cpuMs(pid);
    const auto [main1, all1] = switches(pid);
    out << QStringLiteral("hidden and idle 30 s: CPU %1 ms; context switches main thread %2, all threads %3\n")
               .arg(cpu1 - cpu0, 0, 'f', 0).arg(main1 - main0).arg(all1 - all0);

    // Counting down on screen: a second launch shows it again; Space in it starts.
    QProcess::execute(program, {});
    sleepSeconds(1);
    keyToPanel(pid, QStringLiteral("space"));
    sleepSeconds(1);
    const double cpu2 = cpuMs(pid);
    const auto [main2, all2] = switches(pid);
    sleepSeconds(30);
    const double cpu3 = cpuMs(pid);
    const auto [main3, all3] = switches(pid);
    out << QStringLiteral("running and visible 30 s: CPU %1 ms; context switches main thread %2, all threads %3\n")
               .arg(cpu3 - cpu2, 0, 'f', 0).arg(main3 - main2).arg(all3 - all2);
    stop(s);
    return 0;
}
