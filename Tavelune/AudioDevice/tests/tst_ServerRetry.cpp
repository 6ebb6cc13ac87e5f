/*
 * Checks the retry timing on a fake clock and the socket watch on real files. In the timing tests
 * Rig stands between the two sides: ServerRetry arms its pauses in Clock, and runUntil() jumps
 * from one due time to the next, so ten minutes of outage pass without waiting. The watch test
 * makes folders and a listening socket in a temporary folder, and the last test runs the socket
 * lookup against a table of environments.
 */
#include "Tavelune/AudioDevice/ServerRetry.h"
#include "Tavelune/AudioDevice/ServerSocketWatch.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include <poll.h>

#include <map>

using namespace Tavelune;
using namespace std::chrono_literals;

namespace {

// Fake time and the retries armed in it.
struct Clock
{
    std::chrono::milliseconds now { 0 };
    // Sorted by due time, so begin() is the next to fire; a multimap would also keep two retries
    // due at the same moment, which mostArmed has to be able to show.
    std::multimap<std::chrono::milliseconds, int> armed; // due time, arming number
    int armings = 0;
    int mostArmed = 0;

    void arm(std::chrono::milliseconds delay)
    {
        armed.emplace(now + delay, ++armings);
        mostArmed = std::max(mostArmed, int(armed.size()));
    }
    void disarm() { armed.clear(); }
};

// A retry whose every attempt fails twice, at once and a moment later, as a
// client library reports a refused connection and then its failed state.
struct Rig
{
    Rig()
    {
        // The first failure is reported from inside the attempt, the second is counted in
        // lateReports and delivered by runUntil().
        retry = std::make_unique<ServerRetry>(ServerRetry::Environment { [this] {
                                                                            attempts.push_back(clock.now);
                                                                            if (serverUp) {
                                                                                retry->connected();
                                                                                return;
                                                                            }
                                                                            retry->failed();
                                                                            ++lateReports;
                                                                        },
            [this](std::chrono::milliseconds delay) { clock.arm(delay); }, [this] { clock.disarm(); },
            [this] { ++outages; } });
    }

    // Delivers the late reports, then moves the clock to the next due retry
    // (or to `until`) and fires it.
    void runUntil(std::chrono::milliseconds until)
    {
        for (;;) {
            // Delivered before the clock moves, while the retry armed by the first report is
            // pending, so these must not arm another.
            for (; lateReports > 0; --lateReports)
                retry->failed();
            if (clock.armed.empty() || clock.armed.begin()->first > until)
                break;
            clock.now = clock.armed.begin()->first;
            // Removed before due(), as a timer that has fired is gone: the failing attempt inside
            // due() arms the next one, and mostArmed would otherwise count both.
            clock.armed.erase(clock.armed.begin());
            retry->due();
        }
        // The clock ends at `until` even if nothing was due then, so a following tryNow() or
        // failed() happens at that time.
        clock.now = until;
    }

    Clock clock;
    std::unique_ptr<ServerRetry> retry;
    std::vector<std::chrono::milliseconds> attempts;
    int lateReports = 0;
    int outages = 0; // told to the log
    bool serverUp = false;
};

} // namespace

class tst_ServerRetry : public QObject
{
    Q_OBJECT
private slots:
    void oneRetryAtATimeWithGrowingPauses();
    void aPlayTriesAtOnceAndKeepsThePause();
    void aServerResetsThePauseAndTheLog();
    void theSocketWatchHearsTheServerCome();
    void socketOfTheEnvironment_data();
    void socketOfTheEnvironment();
};

void tst_ServerRetry::oneRetryAtATimeWithGrowingPauses()
{
    Rig rig;
    rig.retry->failed(); // the first connection, refused
    ++rig.lateReports;
    rig.runUntil(10min);

    QCOMPARE(rig.clock.mostArmed, 1);
    // Each of the 13 attempts failed and armed one retry, and the first refusal armed one more: 14
    // armings, although every failure was reported twice.
    QCOMPARE(rig.clock.armings, int(rig.attempts.size()) + 1);
    // The pauses are 2, 4, 8, 16 and 32 s, then 60 s where doubling would give 64: 62 + 60 = 122.
    // The attempt after 542 s would fall at 602 s, past the ten minutes.
    const std::vector<std::chrono::milliseconds> expected { 2s, 6s, 14s, 30s, 62s, 122s, 182s, 242s, 302s,
        362s, 422s, 482s, 542s };
    QCOMPARE(rig.attempts, expected);
    QCOMPARE(rig.outages, 1);
    QVERIFY(rig.retry->isPending());
}

void tst_ServerRetry::aPlayTriesAtOnceAndKeepsThePause()
{
    Rig rig;
    rig.retry->failed();
    rig.runUntil(20s); // tries at 2, 6 and 14 s; the next is armed for 30 s
    rig.retry->tryNow();
    QCOMPARE(rig.attempts.back(), 20s);
    rig.runUntil(21s);
    QCOMPARE(rig.clock.mostArmed, 1);
    QCOMPARE(rig.clock.armed.size(), size_t(1));
    // The pause armed at 14 s was 16 s, so the failure at 20 s arms 32 s. The retry that was due
    // at 30 s has been dropped.
    QCOMPARE(rig.clock.armed.begin()->first, 20s + 32s); // the pause goes on growing
    QCOMPARE(rig.attempts.size(), size_t(4));

    // A socket that appears is tried at once, again as soon as the server
    // may listen on it, and then with the pause grown from the shortest.
    rig.retry->appeared();
    // The attempt at 21 s fails and arms 250 ms, the one at 21.25 s arms 2 s, the one at 23.25 s
    // arms 4 s. After 27.25 s the pause is 8 s, which ends beyond the 30 s run.
    rig.runUntil(30s);
    const std::vector<std::chrono::milliseconds> afterAppearing(rig.attempts.begin() + 4, rig.attempts.end());
    QCOMPARE(afterAppearing, (std::vector<std::chrono::milliseconds> { 21s, 21250ms, 23250ms, 27250ms }));
    QCOMPARE(rig.clock.mostArmed, 1);
    QCOMPARE(rig.outages, 1);
}

void tst_ServerRetry::aServerResetsThePauseAndTheLog()
{
    Rig rig;
    rig.retry->failed();
    rig.runUntil(100s);
    rig.serverUp = true;
    // Attempts were made up to 62 s and the next was already armed for 122 s; the server being up
    // does not bring it forward.
    rig.runUntil(200s);
    QVERIFY(rig.retry->isConnected());
    QVERIFY(rig.clock.armed.empty());
    rig.retry->tryNow(); // connected: nothing to try
    const size_t attempts = rig.attempts.size();
    QCOMPARE(rig.attempts.back(), 122s);

    rig.serverUp = false;
    // The connection had put the pause back to 2 s and cleared the told flag, so this loss at 200
    // s starts from the shortest pause and is told as a second outage.
    rig.retry->failed(); // the server went away
    rig.runUntil(210s);
    QCOMPARE(rig.attempts.size(), attempts + 2); // at 202 and 206 s
    QCOMPARE(rig.attempts.back(), 206s);
    QCOMPARE(rig.outages, 2);
}

void tst_ServerRetry::theSocketWatchHearsTheServerCome()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString socket = runtime.path() + QStringLiteral("/pulse/native");
    // The "pulse" folder does not exist yet, so at first the watch can hear nothing but the folder
    // above.
    ServerSocketWatch watch(socket);
    QVERIFY(watch.descriptor() >= 0);
    const auto heard = [&](int waitMs) {
        pollfd input { watch.descriptor(), POLLIN, 0 };
        // readAppeared() is called when poll() finds input; a timeout counts as not heard.
        return ::poll(&input, 1, waitMs) > 0 && watch.readAppeared();
    };
    QVERIFY(!heard(0));

    // Other files in the runtime folder and in the server's folder are not it.
    QFile other(runtime.path() + QStringLiteral("/bus"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    QVERIFY(QDir().mkdir(runtime.path() + QStringLiteral("/pulse")));
    QFile pid(runtime.path() + QStringLiteral("/pulse/pid"));
    QVERIFY(pid.open(QIODevice::WriteOnly));
    // This read does more than check for silence: it meets the event of the new "pulse" folder and
    // puts the watch on it, which the socket made below depends on.
    QVERIFY(!heard(200));

    QLocalServer server;
    QVERIFY(server.listen(socket));
    QVERIFY(heard(5000));
}

// A null QString stands for a variable that is not set.
void tst_ServerRetry::socketOfTheEnvironment_data()
{
    QTest::addColumn<QString>("pulseServer");
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("expected");
    QTest::newRow("runtime folder") << QString() << "/run/user/7"
                                    << "/run/user/7/pulse/native";
    QTest::newRow("no runtime folder") << QString() << QString() << QString();
    QTest::newRow("unix socket") << "unix:/tmp/s/native"
                                 << "/run/user/7"
                                 << "/tmp/s/native";
    QTest::newRow("plain path") << "/tmp/s/native" << QString() << "/tmp/s/native";
    // The network entry is passed over and the braces are stripped from the second, so the list
    // gives the local path.
    QTest::newRow("list, for one machine") << "tcp:far {0123}unix:/tmp/m/native"
                                           << "/run/user/7"
                                           << "/tmp/m/native";
    QTest::newRow("network only") << "tcp:far:4713"
                                  << "/run/user/7" << QString();
}

void tst_ServerRetry::socketOfTheEnvironment()
{
    QFETCH(QString, pulseServer);
    QFETCH(QString, runtime);
    QFETCH(QString, expected);
    const QByteArray savedServer = qgetenv("PULSE_SERVER");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const auto set = [](const char *name, const QString &value) {
        // isNull() rather than isEmpty(), so that a row could also set a variable to an empty
        // value.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    };
    set("PULSE_SERVER", pulseServer);
    set("XDG_RUNTIME_DIR", runtime);
    // Looked up while the row's environment is in place but compared at the end: a failed QCOMPARE
    // returns at once and would leave the row's values to the rows after it.
    const QString socket = ServerSocketWatch::defaultSocket();
    qputenv("PULSE_SERVER", savedServer);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    if (savedServer.isNull())
        qunsetenv("PULSE_SERVER");
    QCOMPARE(socket, expected);
}

// Runs the tests with a core application, so no display is needed.
QTEST_GUILESS_MAIN(tst_ServerRetry)
#include "tst_ServerRetry.moc"
