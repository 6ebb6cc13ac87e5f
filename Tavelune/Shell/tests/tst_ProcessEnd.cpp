/*
 * Ends a forked child through endProcess and examines what is left: its exit status, its output
 * through a pipe and its settings file. The child leaves a setting and some text unwritten and
 * registers an exit handler, so lost data and a handler that ran would both show.
 */
#include "Tavelune/Shell/ProcessEnd.h"

#include "Platform/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tavelune;

// The program's way out: what it wrote stays written, and the libraries'
// exit handlers do not run.
class tst_ProcessEnd : public QObject
{
    Q_OBJECT
private slots:
    void keepsTheDefaultsAndTheOutputAndSkipsExitHandlers();
};

void tst_ProcessEnd::keepsTheDefaultsAndTheOutputAndSkipsExitHandlers()
{
    // Set before the fork, so parent and child agree on the test location of the settings file.
    QStandardPaths::setTestModeEnabled(true);
    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        // If exit handlers ran, this text would reach the pipe and the exact comparison of the
        // output would fail.
        std::atexit([] { std::fputs(" exit-handler", stdout); });
        // A change the delayed writer would only write a moment later.
        Platform::UserDefaults::suite(QStringLiteral("processEnd")).setString(QStringLiteral("left"), QStringLiteral("written"));
        std::fputs("buffered", stdout); // a pipe: fully buffered
        endProcess(3);
    }
    ::close(pipeEnds[1]);
    // The read loop ends when no write end is open any more, which is why the parent closed its
    // own first.
    QByteArray output;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 3);
    QCOMPARE(output, QByteArray("buffered"));

    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tavelune/processEnd.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("left")).toString(),
        QStringLiteral("written"));
    // Removed so that a later run cannot pass on this run's file.
    file.remove();
}

// No GUI application is made, so the fork shares no display connection.
QTEST_GUILESS_MAIN(tst_ProcessEnd)
#include "tst_ProcessEnd.moc"
