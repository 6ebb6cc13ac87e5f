/*
 * Checks that waiting for a sound server or a bus name ends in time and reports the process that
 * holds it. This process plays the holder itself, through a silent listening socket or a second
 * bus connection, so the report must contain its own pid. The tests redirect PULSE_SERVER and may
 * open a socket; cleanup() restores the one and closes the other after each test.
 */
#include "TestSupport/SessionResources.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

// The tests' waits on what the session shares end after a bounded time and
// say who holds it.
class tst_SessionResourceWaits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void soundServerThatNeverAnswersIsNamed();
    void noSoundServerIsAbsent();
    void busNameHeldPastTheWaitIsNamed();
    void busNameFreedDuringTheWaitIsFree();

private:
    QTemporaryDir m_dir;
    QByteArray m_pulseServer;
    // -1 means that no socket is open.
    int m_listener = -1;
};

void tst_SessionResourceWaits::init()
{
    QVERIFY(m_dir.isValid());
    m_pulseServer = qgetenv("PULSE_SERVER");
}

void tst_SessionResourceWaits::cleanup()
{
    // Null means that the variable was not set; putting back an empty string would leave it set.
    if (m_pulseServer.isNull())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_pulseServer);
    // Resets the member as it closes, so the next cleanup() cannot close a descriptor number that
    // has been reused since.
    if (m_listener >= 0)
        ::close(std::exchange(m_listener, -1));
}

// A socket that takes connections and never reads from them: the server's
// client waits on its greeting.
void tst_SessionResourceWaits::soundServerThatNeverAnswersIsNamed()
{
    const QString path = m_dir.filePath(QStringLiteral("native"));
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(m_listener >= 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    // Strictly less, which leaves room for the terminating zero that the zeroed structure already
    // provides.
    QVERIFY(size_t(encoded.size()) < sizeof address.sun_path);
    std::copy(encoded.begin(), encoded.end(), address.sun_path);
    QCOMPARE(::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // Nothing calls accept(): the kernel completes connections from the backlog, so a client
    // connects and then gets no answer.
    QCOMPARE(::listen(m_listener, 4), 0);
    qputenv("PULSE_SERVER", "unix:" + encoded);

    const TestSupport::SoundServer server = TestSupport::soundServer(500ms);
    // The socket exists and listens, so absent can only come from a missing client program here.
    if (server.state == TestSupport::SoundServer::absent)
        QSKIP("no sound server client (pactl) on this machine");
    QCOMPARE(server.state, TestSupport::SoundServer::held);
    QVERIFY2(server.trouble.contains(path), qPrintable(server.trouble));
    const QString holder = QStringLiteral("(pid %1, ").arg(QCoreApplication::applicationPid());
    QVERIFY2(server.trouble.contains(holder), qPrintable(server.trouble));
}

void tst_SessionResourceWaits::noSoundServerIsAbsent()
{
    // No test creates this socket, so connecting fails at once instead of waiting for an answer.
    qputenv(
        "PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + m_dir.filePath(QStringLiteral("none"))));
    const TestSupport::SoundServer server = TestSupport::soundServer();
    QCOMPARE(server.state, TestSupport::SoundServer::absent);
    QVERIFY(server.trouble.isEmpty());
}

void tst_SessionResourceWaits::busNameHeldPastTheWaitIsNamed()
{
    const QString name = QStringLiteral("org.tavelune.test.Held");
    // A connection of its own makes the bus see another owner, though it belongs to the same
    // process and so to the same pid.
    QDBusConnection other
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("holder"));
    QVERIFY(other.isConnected());
    QVERIFY(other.registerService(name));
    const QString held = TestSupport::busNameHolder(name, 200ms);
    // The name is given up before the checks, because a failed QVERIFY leaves the function and
    // would keep it held.
    other.unregisterService(name);
    QDBusConnection::disconnectFromBus(QStringLiteral("holder"));
    QVERIFY(held.contains(name));
    QVERIFY2(
        held.contains(QStringLiteral("(pid %1, ").arg(QCoreApplication::applicationPid())), qPrintable(held));
}

void tst_SessionResourceWaits::busNameFreedDuringTheWaitIsFree()
{
    const QString name = QStringLiteral("org.tavelune.test.Freed");
    QDBusConnection other
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("holder"));
    QVERIFY(other.registerService(name));
    // Fires only when the event loop turns, so the name is still held when the wait begins.
    QTimer::singleShot(0, this, [&] { other.unregisterService(name); });
    // The wait turns the event loop, so the name goes while it waits.
    QCOMPARE(TestSupport::busNameHolder(name, 60s), QString());
    QDBusConnection::disconnectFromBus(QStringLiteral("holder"));
    // With no time to wait, a free name must still be reported as free, by an empty string.
    QCOMPARE(TestSupport::busNameHolder(name, 0ms), QString());
}

QTEST_GUILESS_MAIN(tst_SessionResourceWaits)
#include "tst_SessionResourceWaits.moc"
