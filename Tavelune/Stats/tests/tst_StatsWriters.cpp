/*
 * Runs a separate writer process on a statistics directory and checks that each session id it
 * prints on standard output is found there afterwards. The ids read from the process are the
 * record of what was saved; a Stats opened on the same directory, once the writers have ended,
 * tells what the disk holds. One test kills the writer again and again on a directory that carries
 * over between rounds, the other lets two writers run side by side.
 */
#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/Stats.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

using namespace Tavelune;

namespace {

QString writerPath()
{
    // With the variable unset this gives "/stats_writer_process", and initTestCase() stops the run
    // with that path in its message.
    return qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/stats_writer_process");
}

QSet<QUuid> idsIn(const StatsFile &file)
{
    QSet<QUuid> ids;
    for (const auto &s : file.sessions)
        ids.insert(s.id);
    return ids;
}

} // namespace

// Processes that write one statistics directory: killed at random moments, and
// two at the same time.
class tst_StatsWriters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFileInfo::exists(writerPath()), qPrintable(writerPath())); }
    void killedWriterLosesNothingSaved();
    void twoWritersLoseNoSession();
};

void tst_StatsWriters::killedWriterLosesNothingSaved()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/db";
    // Filled across all rounds, as the directory is, so round 7 still checks the ids printed in
    // round 0.
    QSet<QUuid> saved;
    auto *random = QRandomGenerator::global();
    for (int round = 0; round < 8; ++round) {
        QProcess writer;
        writer.start(writerPath(), {dir, "0", "--heartbeats"});
        QVERIFY(writer.waitForStarted());
        // From 1 to 5, as the upper bound is excluded. One read may bring more lines than asked
        // for, hence the >= below.
        const int linesBeforeKill = int(random->bounded(1, 6));
        int lines = 0;
        while (lines < linesBeforeKill && writer.waitForReadyRead(30000)) {
            while (writer.canReadLine()) {
                saved.insert(QUuid(QString::fromLatin1(writer.readLine().trimmed())));
                ++lines;
            }
        }
        QVERIFY(lines >= linesBeforeKill);
        // Kill it somewhere inside its next few writes.
        ::usleep(useconds_t(random->bounded(0, 20000)));
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());
        // Lines that arrived before the kill are still buffered. A line cut short by it has no
        // newline, so canReadLine() leaves it out.
        while (writer.canReadLine())
            saved.insert(QUuid(QString::fromLatin1(writer.readLine().trimmed())));

        // Every completed save is there, nothing is damaged, and a left-behind
        // running session is either dropped or closed by the recovery.
        Stats stats(Stats::Environment{dir, StatsStore::Clock::system(), {}});
        QVERIFY(QDir(dir).entryList({"sessions-corrupt-*"}).isEmpty());
        const QSet<QUuid> present = idsIn(stats.file());
        // A subset test: a save may have reached the disk without its line having been printed, so
        // extra ids are allowed.
        QVERIFY2(present.contains(saved), qPrintable(QString("round %1").arg(round)));
        // Taken before the recovery, which ends the running state; the id is needed afterwards to
        // find the closed session.
        const bool hadRunning = stats.isRunning();
        const QUuid runningId = hadRunning ? stats.running()->id : QUuid();
        stats.recoverAbandonedSession(false, false, QDateTime::currentDateTimeUtc());
        QVERIFY(!stats.isRunning());
        if (hadRunning)
            QVERIFY(idsIn(stats.file()).contains(runningId));
        QVERIFY(stats.store().io()->sync([] {}).has_value());
        QVERIFY(!QFileInfo::exists(stats.store().runningPath()));
        for (const QString &name : QDir(dir + "/backups").entryList(QDir::Files)) {
            if (!name.endsWith(".json"))
                continue;
            QFile f(dir + "/backups/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(StatsFile::decode(f.readAll()).has_value(), qPrintable(name));
        }
    }
}

void tst_StatsWriters::twoWritersLoseNoSession()
{
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/db";
    constexpr int perWriter = 40;
    QProcess a, b;
    a.start(writerPath(), {dir, QString::number(perWriter)});
    b.start(writerPath(), {dir, QString::number(perWriter)});
    QVERIFY(a.waitForFinished(120000) && b.waitForFinished(120000));
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
    QSet<QUuid> written;
    for (QProcess *p : {&a, &b})
        for (const QByteArray &line : p->readAllStandardOutput().split('\n'))
            if (!line.isEmpty())
                written.insert(QUuid(QString::fromLatin1(line)));
    // 80 different ids: shows that both writers printed all of theirs, so the comparison below
    // cannot pass on a short list.
    QCOMPARE(written.size(), 2 * perWriter);
    Stats stats(Stats::Environment{dir, StatsStore::Clock::system(), {}});
    QCOMPARE(idsIn(stats.file()), written);
}

QTEST_GUILESS_MAIN(tst_StatsWriters)
#include "tst_StatsWriters.moc"
