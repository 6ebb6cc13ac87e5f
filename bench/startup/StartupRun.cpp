// Starts the program and a bare Qt window in interleaved rounds, each in a
// fresh home folder, and reports for each: the time from exec to the first
// paint of the window, the proportional and resident memory 3 s and 30 s after
// it, and for 30 s shown and idle, 30 s hidden and idle, the first second, the
// first 5 s and the whole 30 s after Space starts the countdown, and 30 s
// counting down on screen from 1 s after Space: the CPU time and context
// switches of all threads, the threads born and ended in the window, the
// resident and anonymous memory at its end and, where the X server counts
// them, its replies to the process (the round trips the process made); then
// the program's ratios to the bare window. The bare window counts down with a
// 10 Hz timer too (bench/startup/BareWindow.cpp). One more phase
// presses play (Space) on the default start, where the machine is offline,
// and counts the program with its child processes (the web engine's) for
// 30 s, against the bare window left idle as long.
//
// The program runs as a returning user (so that it shows the main panel at
// once instead of the first-run introduction), who keeps the panel on screen
// while counting down. Its default start stores no page under the timer, so
// the music page is shown; three more records store the statistics page, the
// sound page and no page. Arguments name the records to run ("music", "stats",
// "sound", "none"; all by default), the bare window always runs beside them.
// Runs on the X server and session bus it is given (bench/startup.sh), which
// has no network where the machine lets it make a namespace without one.
#include "XReplyCounter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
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

// A field in kB of a /proc file of "Name: value kB" lines, in MiB; -1 if absent.
double procMiB(const QString &path, const QByteArray &field)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

double pssMiB(qint64 pid)
{
    return procMiB(QStringLiteral("/proc/%1/smaps_rollup").arg(pid), "Pss:");
}

struct Resident
{
    double rss = -1;
    double anonymous = -1;
};

Resident resident(qint64 pid)
{
    const QString status = QStringLiteral("/proc/%1/status").arg(pid);
    return { procMiB(status, "VmRSS:"), procMiB(status, "RssAnon:") };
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

QString taskName(qint64 pid, const QString &task)
{
    QFile file(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(task));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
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

// Whether the kernel has an IPv4 or IPv6 default route in this namespace.
bool hasDefaultRoute()
{
    QFile v4(QStringLiteral("/proc/net/route"));
    if (v4.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : v4.readAll().split('\n')) {
            if (line.split('\t').value(1) == "00000000")
                return true;
        }
    }
    QFile v6(QStringLiteral("/proc/net/ipv6_route"));
    if (v6.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : v6.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 9 && fields[0] == QByteArray(32, '0') && fields[1] == "00" && fields[9] != "lo")
                return true;
        }
    }
    return false;
}

// The process's children, their children and so on, from every process's
// parent in /proc.
QList<qint64> descendants(qint64 pid)
{
    std::multimap<qint64, qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 child = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(fields[1].toLongLong(), child);
    }
    QList<qint64> found;
    QList<qint64> pending { pid };
    while (!pending.isEmpty()) {
        const auto [first, last] = children.equal_range(pending.takeFirst());
        for (auto it = first; it != last; ++it) {
            found << it->second;
            pending << it->second;
        }
    }
    return found;
}

struct Cost
{
    double cpuMs = 0;
    qint64 switches = 0; // every thread that lived in the window
    qint64 mainSwitches = 0;
    // Of the figures above, the child processes' share, and how many lived in the window.
    double childCpuMs = 0;
    qint64 childSwitches = 0;
    int children = 0;
    int born = 0;
    int ended = 0;
    qint64 xReplies = -1; // replies of the X server to the process; -1 when not counted
    Resident memory; // at the window's end
    QStringList busyThreads; // "name:switches" of each thread that switched
};

// The cost of a process from now to each of `checkpoints` (seconds from now,
// ascending), with its child processes when asked, and the cost between two
// of those moments. Run time and context switches are counted per thread,
// sampled every 100 ms, so that threads and processes that start or end
// inside the window count too: a thread that starts counts from 0, one that
// ends counts up to its last sample. The X server's replies are counted when
// a counter is given.
class Measured
{
public:
    Measured(qint64 pid, const std::vector<double> &checkpoints, bool withChildren = false,
        XReplyCounter *x = nullptr);

    // From moment `from` to moment `to`: 0 is the start, i the i-th checkpoint.
    Cost between(size_t from, size_t to) const;

private:
    struct Counts
    {
        qint64 switches = 0;
        qint64 runtimeNs = 0;
    };
    struct Task
    {
        QString name;
        Counts last;
        std::vector<std::optional<Counts>> at; // by moment; none before the task was seen
        std::vector<bool> alive; // by moment
    };

    qint64 m_pid;
    std::map<QString, Task> m_tasks; // named "process/thread"
    std::vector<Resident> m_memory; // by moment
    std::vector<qint64> m_xReplies; // by moment
};

Measured::Measured(qint64 pid, const std::vector<double> &checkpoints, bool withChildren, XReplyCounter *x)
    : m_pid(pid)
{
    const auto tasks = [pid, withChildren] {
        QStringList names;
        const QList<qint64> processes
            = QList<qint64> { pid } + (withChildren ? descendants(pid) : QList<qint64>());
        for (const qint64 process : processes) {
            for (const QString &thread : QDir(QStringLiteral("/proc/%1/task").arg(process))
                                             .entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                names << QStringLiteral("%1/%2").arg(process).arg(thread);
        }
        return names;
    };
    const auto processOf
        = [](const QString &task) { return task.section(QLatin1Char('/'), 0, 0).toLongLong(); };
    const auto threadOf = [](const QString &task) { return task.section(QLatin1Char('/'), 1); };
    const auto read = [&](const QString &task) {
        return Counts { taskSwitches(processOf(task), threadOf(task)),
            taskRuntimeNs(processOf(task), threadOf(task)) };
    };
    const size_t moments = checkpoints.size() + 1;
    // Takes the readings of the moment that has come.
    const auto mark = [&](size_t moment, const QStringList &alive) {
        for (auto &[name, task] : m_tasks) {
            task.at[moment] = task.last;
            task.alive[moment] = alive.contains(name);
        }
        m_memory.push_back(resident(pid));
        m_xReplies.push_back(x ? x->poll() : -1);
    };
    const qint64 start = monotonicNs();
    QStringList alive = tasks();
    for (const QString &name : alive) {
        const Counts now = read(name);
        m_tasks[name] = { taskName(processOf(name), threadOf(name)), now,
            std::vector<std::optional<Counts>>(moments), std::vector<bool>(moments) };
    }
    mark(0, alive);
    for (size_t moment = 1; moment < moments; ++moment) {
        const qint64 end = start + qint64(checkpoints[moment - 1] * 1e9);
        while (monotonicNs() < end) {
            sleepSeconds(std::clamp(double(end - monotonicNs()) / 1e9, 0.0, 0.1));
            alive = tasks();
            for (const QString &name : alive) {
                const Counts now = read(name);
                auto [it, added] = m_tasks.try_emplace(name,
                    Task { taskName(processOf(name), threadOf(name)), now,
                        std::vector<std::optional<Counts>>(moments), std::vector<bool>(moments) });
                // A thread that ended between listing and reading reads as zeros.
                if (!added && now.switches > 0)
                    it->second.last = now;
            }
            if (x)
                x->poll();
        }
        mark(moment, alive);
    }
}

Cost Measured::between(size_t from, size_t to) const
{
    Cost cost;
    cost.memory = m_memory[to];
    cost.xReplies = m_xReplies[to] < 0 ? -1 : m_xReplies[to] - m_xReplies[from];
    QSet<qint64> children;
    for (const auto &[name, task] : m_tasks) {
        if (!task.at[to])
            continue; // born later
        const bool born = !task.at[from];
        const Counts first = born ? Counts {} : *task.at[from];
        if (!born && !task.alive[from])
            continue; // ended before
        const qint64 delta = task.at[to]->switches - first.switches;
        const double cpuMs = double(task.at[to]->runtimeNs - first.runtimeNs) / 1e6;
        const qint64 process = name.section(QLatin1Char('/'), 0, 0).toLongLong();
        cost.switches += delta;
        cost.cpuMs += cpuMs;
        cost.born += born;
        cost.ended += !task.alive[to];
        if (name == QStringLiteral("%1/%1").arg(m_pid))
            cost.mainSwitches = delta;
        if (process != m_pid) {
            children.insert(process);
            cost.childCpuMs += cpuMs;
            cost.childSwitches += delta;
        }
        if (delta > 0)
            cost.busyThreads << QStringLiteral("%1:%2").arg(task.name).arg(delta);
    }
    cost.children = int(children.size());
    return cost;
}

Cost measure(qint64 pid, double seconds, bool withChildren = false)
{
    return Measured(pid, { seconds }, withChildren).between(0, 1);
}

// A returning user's record: the panel stays on screen when a countdown
// starts and the music does not start with it. The last launched version is
// later than any, so What's New stays closed. `page` is the stored page under
// the timer, none stored when empty.
QByteArray returningUser(const QString &page)
{
    const QString stored = page.isEmpty() ? QString() : QStringLiteral(R"(, \"bottomPanelPage\": \"%1\")").arg(page);
    return QStringLiteral(R"({"appConfig": "{\"firstRun\": false, \"hidePanelOnTimerStart\": false, )"
                          R"(\"audioFollowsTimer\": false%1}", )"
                          R"("WhatsNew.lastLaunchedVersion": "9999", "WhatsNew.lastLaunchedBuild": "9999"})")
        .arg(stored)
        .toUtf8();
}

struct Record
{
    const char *argument; // the name that selects it on the command line
    const char *name;
    QString program;
    QByteArray defaults; // the program's stored defaults; none for the bare window
    bool startupRounds = false; // timed from exec to first paint too
    bool playPhase = false; // play pressed, counted with the child processes against the bare window's idle
    bool clickToStart = false; // the page under the timer takes Space: the start button is clicked
};

struct Started
{
    std::unique_ptr<QProcess> process;
    std::unique_ptr<QTemporaryDir> home;
    QProcessEnvironment env;
    qint64 t0 = 0;
    double startupMs = -1;
    qint64 pid() const { return process->processId(); }
};

Started start(const Record &record)
{
    Started s;
    s.home = std::make_unique<QTemporaryDir>();
    if (!record.defaults.isEmpty()) {
        QDir(s.home->path()).mkpath(QStringLiteral(".config/Tavelune"));
        QFile settings(s.home->filePath(QStringLiteral(".config/Tavelune/defaults.json")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(record.defaults);
    }
    s.env = QProcessEnvironment::systemEnvironment();
    s.env.insert(QStringLiteral("HOME"), s.home->path());
    s.env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    s.env.remove(QStringLiteral("XDG_DATA_HOME"));
    s.env.insert(QStringLiteral("TAVELUNE_PRINT_FIRST_EXPOSE"), QStringLiteral("1"));
    // A countdown may start the streamed music, whose web engine will not
    // start as root with its sandbox on; the benchmark may run as root.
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
    s.process->start(record.program, {});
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
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

enum Phase {
    shownIdle,
    hiddenIdle,
    firstSecond,
    firstFive,
    startToThirty,
    countdown,
    playPressed,
    phaseCount
};
const char *const phaseNames[phaseCount] = { "shown and idle, 30 s", "hidden and idle, 30 s",
    "the first second after Space", "the first 5 s after Space", "the whole 30 s after Space",
    "counting down on screen, 30 s from 1 s after Space",
    "play pressed on the default start, offline (with child processes), 30 s" };

struct PhaseFigures
{
    std::vector<double> cpu, switches, mainSwitches, born, ended, rss, anonymous, childCpu, childSwitches,
        children, xReplies;
    QStringList busyThreads; // of the last round

    void add(const Cost &cost)
    {
        cpu.push_back(cost.cpuMs);
        switches.push_back(double(cost.switches));
        mainSwitches.push_back(double(cost.mainSwitches));
        born.push_back(cost.born);
        ended.push_back(cost.ended);
        rss.push_back(cost.memory.rss);
        anonymous.push_back(cost.memory.anonymous);
        childCpu.push_back(cost.childCpuMs);
        childSwitches.push_back(double(cost.childSwitches));
        children.push_back(cost.children);
        if (cost.xReplies >= 0)
            xReplies.push_back(double(cost.xReplies));
        busyThreads = cost.busyThreads;
    }
};

struct Figures
{
    std::vector<double> startupMs, pss3, pss30, rss3, rss30;
    QStringList qtLibraries;
    PhaseFigures phase[phaseCount];
};

// Space in the window, or a click on its start button where the page under the
// timer takes Space.
void pressStart(const Record &record, const QString &window)
{
    if (record.clickToStart)
        clickStart(window);
    else
        key(window, QStringLiteral("space"));
}

// One long round: shown and idle for 30 s, then Space, counted from the press
// for 31 s (its first second, its first 5 s, its 30 s, and the steady
// countdown from 1 s on); a second start of its own is hidden and idle for 30 s.
void phaseRound(const Record &record, Figures &f)
{
    Started s = start(record);
    const qint64 pid = s.pid();
    sleepUntilAfterStart(s, 3);
    f.pss3.push_back(pssMiB(pid));
    f.rss3.push_back(resident(pid).rss);
    f.qtLibraries = qtLibraries(pid);
    const QString window = shownWindow(pid);
    {
        const std::unique_ptr<XReplyCounter> x = XReplyCounter::forWindow(window.toULong());
        f.phase[shownIdle].add(Measured(pid, { phaseSeconds }, false, x.get()).between(0, 1));
    }

    f.pss30.push_back(pssMiB(pid));
    f.rss30.push_back(resident(pid).rss);
    {
        const std::unique_ptr<XReplyCounter> x = XReplyCounter::forWindow(window.toULong());
        if (x)
            x->poll();
        pressStart(record, window);
        const Measured started(pid, { 1, 5, phaseSeconds, 1 + phaseSeconds }, false, x.get());
        f.phase[firstSecond].add(started.between(0, 1));
        f.phase[firstFive].add(started.between(0, 2));
        f.phase[startToThirty].add(started.between(0, 3));
        f.phase[countdown].add(started.between(1, 4));
    }
    stop(s);

    Started hidden = start(record);
    sleepUntilAfterStart(hidden, 3);
    key(shownWindow(hidden.pid()), QStringLiteral("Escape"));
    sleepSeconds(1);
    f.phase[hiddenIdle].add(measure(hidden.pid(), phaseSeconds));
    stop(hidden);

    if (!record.playPhase)
        return;
    // As the other phases do, 3 s after the start: the music page may not yet
    // know that the machine is offline.
    Started played = start(record);
    sleepUntilAfterStart(played, 3);
    key(shownWindow(played.pid()), QStringLiteral("space"));
    sleepSeconds(1);
    f.phase[playPressed].add(measure(played.pid(), phaseSeconds, true));
    stop(played);
}

QString ratioText(double value, double bare)
{
    if (bare <= 0)
        return QStringLiteral("- (bare window: 0)");
    return QStringLiteral("%1x").arg(value / bare, 0, 'f', 2);
}

void report(QTextStream &out, const Record &record, const Figures &g)
{
    out << QStringLiteral("%1:").arg(QLatin1String(record.name));
    if (!g.startupMs.empty())
        out << QStringLiteral(" exec to first paint min %1 ms, median %2 ms;")
                   .arg(*std::min_element(g.startupMs.begin(), g.startupMs.end()), 0, 'f', 1)
                   .arg(median(g.startupMs), 0, 'f', 1);
    out << QStringLiteral(" medians after 3 s: PSS %1 MiB, RSS %2 MiB; after 30 s: PSS %3 MiB, RSS %4 MiB\n")
               .arg(median(g.pss3), 0, 'f', 1)
               .arg(median(g.rss3), 0, 'f', 1)
               .arg(median(g.pss30), 0, 'f', 1)
               .arg(median(g.rss30), 0, 'f', 1);
    for (int phase = 0; phase < phaseCount; ++phase) {
        const PhaseFigures &p = g.phase[phase];
        if (p.cpu.empty())
            continue;
        out << QStringLiteral("  %1 (medians): CPU %2 ms; context switches all threads %3, main thread %4; "
                              "threads born %5, ended %6; at the end RSS %7 MiB, anonymous %8 MiB")
                   .arg(QLatin1String(phaseNames[phase]))
                   .arg(median(p.cpu), 0, 'f', 1)
                   .arg(median(p.switches), 0, 'f', 0)
                   .arg(median(p.mainSwitches), 0, 'f', 0)
                   .arg(median(p.born), 0, 'f', 0)
                   .arg(median(p.ended), 0, 'f', 0)
                   .arg(median(p.rss), 0, 'f', 1)
                   .arg(median(p.anonymous), 0, 'f', 1);
        if (!p.xReplies.empty())
            out << QStringLiteral("; X replies (round trips) %1").arg(median(p.xReplies), 0, 'f', 0);
        out << "\n";
        if (phase == playPressed)
            out << QStringLiteral("    of which child processes (medians): CPU %1 ms, context switches %2, "
                                  "processes %3\n")
                       .arg(median(p.childCpu), 0, 'f', 1)
                       .arg(median(p.childSwitches), 0, 'f', 0)
                       .arg(median(p.children), 0, 'f', 0);
        if (!p.busyThreads.isEmpty())
            out << QStringLiteral("    switches by thread, last round: %1\n").arg(p.busyThreads.join(QLatin1Char(' ')));
    }
}

void reportRatios(QTextStream &out, const Record &record, const Figures &g, const Figures &bare)
{
    const auto ratio = [&](const std::vector<double> Figures::*list) {
        return ratioText(median(g.*list), median(bare.*list));
    };
    out << QStringLiteral("%1 / bare window (medians):").arg(QLatin1String(record.name));
    if (!g.startupMs.empty())
        out << QStringLiteral(" first paint %1,").arg(ratio(&Figures::startupMs));
    out << QStringLiteral(" PSS after 3 s %1, after 30 s %2; RSS after 3 s %3, after 30 s %4\n")
               .arg(ratio(&Figures::pss3), ratio(&Figures::pss30), ratio(&Figures::rss3), ratio(&Figures::rss30));
    for (int phase = 0; phase < phaseCount; ++phase) {
        if (g.phase[phase].cpu.empty())
            continue;
        // Play pressed is held against the bare window's idle.
        const Phase against = phase == playPressed ? shownIdle : Phase(phase);
        const auto of = [&](const std::vector<double> PhaseFigures::*list) {
            return ratioText(median(g.phase[phase].*list), median(bare.phase[against].*list));
        };
        out << QStringLiteral("  %1: CPU %2, context switches %3, RSS at the end %4")
                   .arg(QLatin1String(phaseNames[phase]), of(&PhaseFigures::cpu), of(&PhaseFigures::switches),
                       of(&PhaseFigures::rss));
        if (!g.phase[phase].xReplies.empty() && !bare.phase[against].xReplies.empty())
            out << QStringLiteral(", X replies %1").arg(of(&PhaseFigures::xReplies));
        out << "\n";
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString program = QStringLiteral(TAVELUNE_PROGRAM);
    const std::vector<Record> all = {
        { "bare", "bare window", QStringLiteral(BARE_WINDOW), {}, true },
        { "music", "tavelune, default start (nothing stored: music page)", program, returningUser({}), true,
            true, true },
        { "stats", "tavelune, statistics page stored", program, returningUser(QStringLiteral("stats")) },
        { "sound", "tavelune, sound page stored", program, returningUser(QStringLiteral("murmel")) },
        { "none", "tavelune, no page stored", program, returningUser(QStringLiteral("none")) },
    };
    QStringList chosen = app.arguments().mid(1);
    std::vector<Record> records;
    for (const Record &record : all) {
        if (records.empty() || chosen.isEmpty() || chosen.contains(QLatin1String(record.argument)))
            records.push_back(record);
    }
    out << "network: " << (hasDefaultRoute() ? "a default route (the music page's probe goes out)" : "none") << "\n";
    out.flush();
    std::vector<Figures> f(records.size());

    for (int i = 0; i < startupRounds; ++i) {
        for (size_t which = 0; which < records.size(); ++which) {
            if (!records[which].startupRounds)
                continue;
            Started s = start(records[which]);
            f[which].startupMs.push_back(s.startupMs);
            stop(s);
        }
    }
    for (int i = 0; i < phaseRounds; ++i) {
        for (size_t which = 0; which < records.size(); ++which)
            phaseRound(records[which], f[which]);
    }

    for (size_t which = 0; which < records.size(); ++which)
        report(out, records[which], f[which]);
    out << QStringLiteral("Qt libraries mapped: %1: %2\n")
               .arg(QLatin1String(records[0].name), f[0].qtLibraries.join(QLatin1Char(' ')));
    for (size_t which = 1; which < records.size(); ++which)
        out << QStringLiteral("  %1: %2\n")
                   .arg(QLatin1String(records[which].name), f[which].qtLibraries.join(QLatin1Char(' ')));
    for (size_t which = 1; which < records.size(); ++which)
        reportRatios(out, records[which], f[which], f[0]);
    return 0;
}
