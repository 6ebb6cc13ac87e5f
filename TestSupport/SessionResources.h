#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <chrono>

namespace TestSupport {

// What the tests of one run share through the session: its sound server and
// names on its bus. A test waits for one of them a few seconds at most, then
// fails naming the process that holds it rather than running into CTest's
// time-out.
constexpr std::chrono::milliseconds sharedResourceWait = std::chrono::seconds(5);

// "name (pid N, state S): command line" of a process, from /proc.
inline QString describeProcess(qint64 pid)
{
    QFile statFile(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!statFile.open(QIODevice::ReadOnly))
        return QStringLiteral("pid %1 (gone)").arg(pid);
    // pid (comm) state ...: the name may hold spaces and parentheses itself.
    const QByteArray stat = statFile.readAll();
    const qsizetype open = stat.indexOf('(');
    const qsizetype close = stat.lastIndexOf(')');
    const QString name = QString::fromLocal8Bit(stat.mid(open + 1, close - open - 1));
    const QString state = QString::fromLatin1(stat.mid(close + 2, 1));
    QFile cmdlineFile(QStringLiteral("/proc/%1/cmdline").arg(pid));
    QByteArray cmdline;
    if (cmdlineFile.open(QIODevice::ReadOnly))
        cmdline = cmdlineFile.readAll().replace('\0', ' ').trimmed();
    return QStringLiteral("%1 (pid %2, state %3): %4")
        .arg(name)
        .arg(pid)
        .arg(state, QString::fromLocal8Bit(cmdline));
}

// The processes that have a Unix socket bound at `path` open: the one that
// listens there and any it handed its socket to.
inline QList<qint64> socketHolders(const QString &path)
{
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QStringList links;
    const QByteArray encoded = QFile::encodeName(path);
    // Num RefCount Protocol Flags Type St Inode Path
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && fields.at(7) == encoded)
            links << QStringLiteral("socket:[%1]").arg(QString::fromLatin1(fields.at(6)));
    }
    QList<qint64> holders;
    if (links.isEmpty())
        return holders;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : processes) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(entry));
        for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (links.contains(QFile::symLinkTarget(fds.filePath(fd)).section(QLatin1Char('/'), -1))) {
                holders << pid;
                break;
            }
        }
    }
    return holders;
}

struct SoundServer
{
    enum State { answers, absent, held };
    State state = absent;
    QString trouble; // for `held`: where it is and who holds it
};

// The socket a PulseAudio client of this session connects to.
inline QString soundServerSocket()
{
    const QString configured = qEnvironmentVariable("PULSE_SERVER");
    if (configured.startsWith(QLatin1String("unix:")))
        return configured.mid(5);
    if (!configured.isEmpty())
        return configured;
    return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/native");
}

// Asks the session's sound server for its state, waiting at most `within`.
inline SoundServer soundServer(std::chrono::milliseconds within = sharedResourceWait)
{
    QProcess pactl;
    pactl.setProcessChannelMode(QProcess::MergedChannels);
    pactl.start(QStringLiteral("pactl"), { QStringLiteral("info") });
    if (!pactl.waitForStarted())
        return {}; // no client program, so no sound server to use either
    if (pactl.waitForFinished(int(within.count())))
        return { pactl.exitStatus() == QProcess::NormalExit && pactl.exitCode() == 0 ? SoundServer::answers
                                                                                     : SoundServer::absent,
            {} };
    pactl.kill();
    pactl.waitForFinished();
    const QString socket = soundServerSocket();
    QStringList holders;
    for (const qint64 pid : socketHolders(socket))
        holders << describeProcess(pid);
    return { SoundServer::held,
        QStringLiteral("the sound server at %1 did not answer within %2 ms; %3")
            .arg(socket)
            .arg(within.count())
            .arg(holders.isEmpty() ? QStringLiteral("no process holds its socket")
                                   : QStringLiteral("held by ") + holders.join(QStringLiteral("; "))) };
}

// Waits at most `within` for `name` to have no owner on the session bus.
// Empty once it is free, else who holds it.
inline QString busNameHolder(const QString &name, std::chrono::milliseconds within = sharedResourceWait)
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const QDeadlineTimer deadline(within);
    while (bus->isServiceRegistered(name)) {
        if (deadline.hasExpired()) {
            const QDBusReply<uint> pid = bus->servicePid(name);
            const QDBusReply<QString> owner = bus->serviceOwner(name);
            return QStringLiteral("%1 is still held after %2 ms by %3 (%4)")
                .arg(name)
                .arg(within.count())
                .arg(pid.isValid() ? describeProcess(pid.value()) : QStringLiteral("an unknown process"),
                    owner.isValid() ? owner.value() : QString());
        }
        QTest::qWait(50);
    }
    return {};
}

} // namespace TestSupport
