// Starts the program and a bare Qt window in interleaved rounds, each in a
// fresh home folder (the program's as a returning user's, so that it shows the
// main panel at once instead of the first-run introduction, who keeps the panel
// on screen while counting down), and reports for
// both: the time from exec to the first paint of the window, the proportional
// resident memory 3 s and 30 s after it, and the CPU time and context switches
// of all threads over 30 s shown and idle, 30 s hidden and idle and 30 s
// counting down on screen; then the program's ratios to the bare window. The
// bare window counts down with a 10 Hz timer too (bench/startup/BareWindow.cpp).
// Runs on the X server and session bus it is given (bench/startup.sh).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <map>
#include <unistd.h>
#include <vector>

namespace {

constexpr int startupRounds = 5;
constexpr int phaseRounds = 2;
constexpr double phaseSeconds = 30;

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

double pssMiB(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("Pss:"))
            return line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// The time in ns a thread has run: the scheduler's own count, exact where the
// process's utime and stime come in 10 ms clock ticks.
qint64 taskRuntimeNs(qint64 pid, const QString &task)
{
    QFile file(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(task));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.readAll().split(' ').value(0).toLongLong();
}

qint64 taskSwitches(qint64 pid, const QString &task)
{
    QFile file(QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
    qint64 sum = 0;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.contains("ctxt_switches:"))
                sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return sum;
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

struct Cost
{
    double cpuMs = 0;
    qint64 switches = 0; // every thread that lived in the window
    qint64 mainSwitches = 0;
};

// The cost of a process over `seconds`. Run time and context switches are
// counted per thread, sampled every 100 ms, so that threads that start or end
// inside the window count too: a thread that starts counts from 0, one that
// ends counts up to its last sample.
Cost measure(qint64 pid, double seconds)
{
    struct Counts
    {
        qint64 switches = 0;
        qint64 runtimeNs = 0;
    };
    const QString taskDir = QStringLiteral("/proc/%1/task").arg(pid);
    const auto tasks = [&] { return QDir(taskDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    const auto read = [pid](const QString &task) {
        return Counts { taskSwitches(pid, task), taskRuntimeNs(pid, task) };
    };
    std::map<QString, std::pair<Counts, Counts>> seen; // task -> first, last
    for (const QString &task : tasks()) {
        const Counts now = read(task);
        seen[task] = { now, now };
    }
    const qint64 end = monotonicNs() + qint64(seconds * 1e9);
    while (monotonicNs() < end) {
        sleepSeconds(0.1);
        for (const QString &task : tasks()) {
            const Counts now = read(task);
            auto [it, added] = seen.try_emplace(task, Counts {}, now);
            // A thread that ended between listing and reading reads as zeros.
            if (!added && now.switches > 0)
                it->second.second = now;
        }
    }
    Cost cost;
    for (const auto &[task, counts] : seen) {
        const qint64 delta = counts.second.switches - counts.first.switches;
        cost.switches += delta;
        cost.cpuMs += double(counts.second.runtimeNs - counts.first.runtimeNs) / 1e6;
        if (task == QString::number(pid))
            cost.mainSwitches = delta;
    }
    return cost;
}

struct Started
{
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryDir> home;
    QProcessEnvironment env;
    qint64 t0 = 0;
    double startupMs = -1;
    qint64 pid() const { return process->processId(); }
};

Started start(const QString &program)
{
    Started s;
    s.home = std::make_unique<QTemporaryDir>();
    QDir(s.home->path()).mkpath(QStringLiteral(".config/Tavelune"));
    QFile settings(s.home->filePath(QStringLiteral(".config/Tavelune/defaults.json")));
    if (settings.open(QIODevice::WriteOnly))
        // A returning user's record hides the panel when a countdown starts
        // and starts the music with it; the countdown alone is measured, on
        // screen. The last launched version is later than any, so What's New
        // stays closed.
        settings.write(
            R"({"appConfig": "{\"firstRun\": false, \"hidePanelOnTimerStart\": false, \"audioFollowsTimer\": false}", )"
            R"("WhatsNew.lastLaunchedVersion": "9999", "WhatsNew.lastLaunchedBuild": "9999"})");
    settings.close();
    s.env = QProcessEnvironment::systemEnvironment();
    s.env.insert(QStringLiteral("HOME"), s.home->path());
    s.env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    s.env.remove(QStringLiteral("XDG_DATA_HOME"));
    s.env.insert(QStringLiteral("TAVELUNE_PRINT_FIRST_EXPOSE"), QStringLiteral("1"));
    // A countdown starts the streamed music, whose web engine will not start
    // as root with its sandbox on; the benchmark may run as root.
    if (geteuid() == 0)
        s.env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    s.process = std::make_unique<QProcess>();
    s.process->setProcessEnvironment(s.env);
    // The program's output goes to a file: nothing reads a pipe while the rounds
    // sleep, and a full one would stop the program. It prints the time of its
    // first paint itself, so polling the file adds nothing to the figure.
    const QString output = s.home->filePath(QStringLiteral("output.txt"));
    s.process->setStandardOutputFile(output);
    s.process->setStandardErrorFile(QProcess::nullDevice());
    s.t0 = monotonicNs();
    s.process->start(program, {});
    s.process->waitForStarted();
    QFile file(output);
    for (int waited = 0; waited < 20000 && s.startupMs < 0; ++waited) {
        if (file.isOpen() || file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.readAll();
            const int at = text.indexOf("first-expose ");
            const int end = at < 0 ? -1 : text.indexOf('\n', at);
            if (end > at) {
                s.startupMs = double(text.mid(at + 13, end - at - 13).toLongLong() - s.t0) / 1e6;
                break;
            }
            file.seek(0);
        }
        QThread::msleep(1);
    }
    return s;
}

void sleepUntilAfterStart(const Started &s, double seconds)
{
    const double left = seconds - double(monotonicNs() - s.t0) / 1e9;
    if (left > 0)
        sleepSeconds(left);
}

void stop(Started &s)
{
    // The next start must not find this one still holding the session bus
    // name, or it would hand over to it and end.
    s.process->terminate();
    if (!s.process->waitForFinished(10000)) {
        QTextStream(stderr) << "pid " << s.pid() << " did not end within 10 s of SIGTERM; killed\n";
        s.process->kill();
        s.process->waitForFinished();
    }
}

QString xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(20000)) {
        QTextStream(stderr) << "xdotool " << args.join(QLatin1Char(' ')) << " did not finish\n";
        p.kill();
        p.waitForFinished();
    }
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// The process's shown top-level window.
QString shownWindow(qint64 pid)
{
    const QString window = xdotool(
        { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
            QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"), QStringLiteral(".") })
                               .split(QLatin1Char('\n'))
                               .value(0);
    if (window.isEmpty())
        QTextStream(stderr) << "pid " << pid << " shows no window; "
                            << (QFile::exists(QStringLiteral("/proc/%1").arg(pid)) ? "running" : "ended")
                            << "\n";
    return window;
}

// Focuses the window and types the key into it. "key --window" on the focused
// window leaves the key held on the server, whose autorepeat then types it into
// the next program's window.
void key(const QString &window, const QString &name)
{
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("key"), name });
}

// Clicks the start button, which both windows have at their top right corner.
// Space would not do: with the music page open below the panel, Space plays the
// music instead of starting the countdown.
void clickStart(const QString &window)
{
    const QString geometry
        = xdotool({ QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window });
    const int at = geometry.indexOf(QLatin1String("WIDTH="));
    const int width
        = at < 0 ? 0 : QStringView(geometry).mid(at + 6).split(QLatin1Char('\n')).value(0).toInt();
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), window, QStringLiteral("mousemove"),
        QStringLiteral("--window"), window, QString::number(width - 60), QStringLiteral("60"),
        QStringLiteral("click"), QStringLiteral("1") });
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

enum Phase { shownIdle, hiddenIdle, countdown, phaseCount };
const char *const phaseNames[phaseCount] = { "shown and idle", "hidden and idle", "counting down on screen" };

struct Figures
{
    std::vector<double> startupMs, pss3, pss30;
    QStringList qtLibraries;
    std::vector<double> cpu[phaseCount], switches[phaseCount], mainSwitches[phaseCount];
};

// One long round: shown and idle for 30 s, then counting down on screen for
// 30 s; a second start of its own is hidden and idle for 30 s.
void phaseRound(const QString &program, Figures &f)
{
    const auto add = [&f](Phase phase, const Cost &cost) {
        f.cpu[phase].push_back(cost.cpuMs);
        f.switches[phase].push_back(double(cost.switches));
        f.mainSwitches[phase].push_back(double(cost.mainSwitches));
    };
    Started s = start(program);
    const qint64 pid = s.pid();
    sleepUntilAfterStart(s, 3);
    f.pss3.push_back(pssMiB(pid));
    f.qtLibraries = qtLibraries(pid);
    add(shownIdle, measure(pid, phaseSeconds));

    f.pss30.push_back(pssMiB(pid));
    clickStart(shownWindow(pid));
    sleepSeconds(1);
    add(countdown, measure(pid, phaseSeconds));
    stop(s);

    Started hidden = start(program);
    sleepUntilAfterStart(hidden, 3);
    key(shownWindow(hidden.pid()), QStringLiteral("Escape"));
    sleepSeconds(1);
    add(hiddenIdle, measure(hidden.pid(), phaseSeconds));
    stop(hidden);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString programs[2] = { QStringLiteral(BARE_WINDOW), QStringLiteral(TAVELUNE_PROGRAM) };
    const char *names[2] = { "bare window", "tavelune" };
    Figures f[2];

    for (int i = 0; i < startupRounds; ++i) {
        for (int which = 0; which < 2; ++which) {
            Started s = start(programs[which]);
            f[which].startupMs.push_back(s.startupMs);
            stop(s);
        }
    }
    for (int i = 0; i < phaseRounds; ++i) {
        for (int which = 0; which < 2; ++which)
            phaseRound(programs[which], f[which]);
    }

    for (int which = 0; which < 2; ++which) {
        const Figures &g = f[which];
        out << QStringLiteral("%1: exec to first paint min %2 ms, median %3 ms; PSS median after 3 s %4 MiB, "
                              "after 30 s %5 MiB\n")
                   .arg(QLatin1String(names[which]))
                   .arg(*std::min_element(g.startupMs.begin(), g.startupMs.end()), 0, 'f', 1)
                   .arg(median(g.startupMs), 0, 'f', 1)
                   .arg(median(g.pss3), 0, 'f', 1)
                   .arg(median(g.pss30), 0, 'f', 1);
        for (int phase = 0; phase < phaseCount; ++phase) {
            out << QStringLiteral(
                "  %1, %2 s (median): CPU %3 ms; context switches all threads %4, main thread %5\n")
                       .arg(QLatin1String(phaseNames[phase]))
                       .arg(phaseSeconds)
                       .arg(median(g.cpu[phase]), 0, 'f', 1)
                       .arg(median(g.switches[phase]), 0, 'f', 0)
                       .arg(median(g.mainSwitches[phase]), 0, 'f', 0);
        }
    }
    out << QStringLiteral("Qt libraries mapped: bare window %1; tavelune %2\n")
               .arg(f[0].qtLibraries.join(QLatin1Char(' ')), f[1].qtLibraries.join(QLatin1Char(' ')));
    const auto ratio
        = [&f](const std::vector<double> Figures::*list) { return median(f[1].*list) / median(f[0].*list); };
    out << QStringLiteral(
        "ratios tavelune / bare window (medians): first paint %1x, PSS after 3 s %2x, after 30 s %3x\n")
               .arg(ratio(&Figures::startupMs), 0, 'f', 2)
               .arg(ratio(&Figures::pss3), 0, 'f', 2)
               .arg(ratio(&Figures::pss30), 0, 'f', 2);
    for (int phase = 0; phase < phaseCount; ++phase) {
        using PhaseFigures = std::vector<double>[phaseCount];
        const auto of = [&f, phase](PhaseFigures Figures::*list) {
            const double bare = median((f[0].*list)[phase]);
            if (bare <= 0)
                return QStringLiteral("- (bare window: 0)");
            return QStringLiteral("%1x").arg(median((f[1].*list)[phase]) / bare, 0, 'f', 2);
        };
        out << QStringLiteral("  %1: CPU %2, context switches %3\n")
                   .arg(QLatin1String(phaseNames[phase]), of(&Figures::cpu), of(&Figures::switches));
    }
    return 0;
}
