/*
 * Exercises NetworkMonitor with a fake clock, a fake network path and probes that the test answers
 * by hand, so waits of several minutes take no real time. The monitor sends a probe when it is
 * activated, when a path is reported, on retry and when a back-off wait ends; the answer sets its
 * connection state and the next wait. An answer to a probe that a newer event has replaced must
 * change nothing. The last test runs the real HEAD probe against a local server.
 */
#include "LoFiPlayerKit/NetworkMonitor.h"
#include "LoFiTestEnvironment.h"
#include "TestSupport/HttpStub.h"

#include <QTcpServer>
#include <QTest>

using namespace LoFiPlayerKit;
using namespace std::chrono_literals;

namespace {

// A path the test switches by hand.
class FakePath final : public NetworkPathSource
{
public:
    void start(Handler handler) override { *m_handler = std::move(handler); }
    void report(bool satisfied) const
    {
        // The handler is empty until the monitor has called start, and a report before that is
        // dropped.
        if (*m_handler)
            (*m_handler)(satisfied);
    }
    std::shared_ptr<Handler> m_handler = std::make_shared<Handler>();
};

// Probes that the test answers one by one.
struct FakeProbes
{
    // Probes sent and not yet answered, oldest first; its size shows whether the monitor has sent
    // one.
    std::vector<std::function<void(bool)>> waiting;

    NetworkMonitor::Prober prober()
    {
        // The function keeps a pointer to this object, so the object has to stay in place while a
        // monitor uses it. init therefore assigns new contents to the member and does not move it.
        return [this](std::function<void(bool)> done) { waiting.push_back(std::move(done)); };
    }
    void answer(bool ok, size_t which = 0)
    {
        // The callback is taken out of the list before it runs, because it may lead the monitor to
        // send another probe, which would change the list in the middle of the call.
        auto done = waiting.at(which);
        waiting.erase(waiting.begin() + qsizetype(which));
        done(ok);
    }
};

} // namespace

class tst_NetworkMonitor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void pathBeforeActivation();
    void activateOnce();
    void backOff();
    void pathDownAtActivation();
    void successResets();
    void observersSeeWholeOutcomes();
    void pathLostWhileProbing();
    void onlyTheLatestOfTwoPathUpdatesCounts();
    void retryDuringBackOff();
    void headProbe_data();
    void headProbe();

private:
    std::unique_ptr<NetworkMonitor> makeMonitor();

    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock;
    // Owned by the monitor that makeMonitor returns and valid no longer than that monitor lives.
    FakePath *m_path = nullptr;
    FakeProbes m_probes;
};

void tst_NetworkMonitor::init()
{
    m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
    m_probes = {};
}

std::unique_ptr<NetworkMonitor> tst_NetworkMonitor::makeMonitor()
{
    auto path = std::make_unique<FakePath>();
    // Noted before the path is moved into the monitor, as the test still has to report through it.
    m_path = path.get();
    return std::make_unique<NetworkMonitor>(m_clock, std::move(path), m_probes.prober());
}

void tst_NetworkMonitor::pathBeforeActivation()
{
    auto monitor = makeMonitor();
    m_path->report(false);
    QVERIFY(!monitor->pathIsSatisfied());
    // Before activation a lost path is remembered but does not yet count as a lost connection.
    QVERIFY(monitor->isConnected());
    m_path->report(true);
    QVERIFY(m_probes.waiting.empty());
}

void tst_NetworkMonitor::activateOnce()
{
    auto monitor = makeMonitor();
    monitor->activate();
    monitor->activate();
    QCOMPARE(m_probes.waiting.size(), size_t(1));
    QVERIFY(monitor->isActivated());
}

void tst_NetworkMonitor::backOff()
{
    auto monitor = makeMonitor();
    monitor->activate();
    // The state after one failed probe: the two flags, the wait until the next probe and the
    // offline delay. The third failure in a row turns the connection off. From then on the delay
    // doubles from 15 seconds up to 300, while the wait uses the delay before doubling, raised to
    // at least a minute: the sixth failure waits 120 seconds and moves the delay to 240.
    struct Step
    {
        bool connected;
        bool unreachable;
        std::chrono::milliseconds wait;
        double delayAfter;
    };
    // Unreachable, it probes no more often than once a minute.
    const std::vector<Step> steps { { true, false, 2000ms, 15 }, { true, false, 2000ms, 15 },
        { false, true, 60000ms, 30 }, { false, true, 60000ms, 60 }, { false, true, 60000ms, 120 },
        { false, true, 120000ms, 240 }, { false, true, 240000ms, 300 }, { false, true, 300000ms, 300 },
        { false, true, 300000ms, 300 } };
    for (size_t i = 0; i < steps.size(); ++i) {
        QCOMPARE(m_probes.waiting.size(), size_t(1));
        m_probes.answer(false);
        QCOMPARE(monitor->consecutiveFailures(), qint64(i + 1));
        QCOMPARE(monitor->isConnected(), steps[i].connected);
        QCOMPARE(monitor->youtubeUnreachable(), steps[i].unreachable);
        QCOMPARE(monitor->offlineDelay(), steps[i].delayAfter);
        // One millisecond short of the wait nothing may be sent. The last millisecond brings the
        // probe, which the next round counts.
        m_clock->advance(steps[i].wait - 1ms);
        QVERIFY(m_probes.waiting.empty());
        m_clock->advance(1ms);
    }
}

// With no path a probe can only fail: the monitor is offline at once and
// sends nothing, however long it waits, until a path comes.
void tst_NetworkMonitor::pathDownAtActivation()
{
    auto monitor = makeMonitor();
    m_path->report(false);
    monitor->activate();
    QVERIFY(!monitor->isConnected());
    QVERIFY(!monitor->youtubeUnreachable());
    QVERIFY(m_probes.waiting.empty());
    // Not even a timer is set, so the hour that passes next cannot bring a probe.
    QVERIFY(m_clock->pending().empty());
    m_clock->advance(3600000ms);
    QVERIFY(m_probes.waiting.empty());

    m_path->report(true);
    QCOMPARE(m_probes.waiting.size(), size_t(1));
    m_probes.answer(true);
    QVERIFY(monitor->isConnected());
}

void tst_NetworkMonitor::successResets()
{
    auto monitor = makeMonitor();
    monitor->activate();
    for (int i = 0; i < 4; ++i) {
        m_probes.answer(false);
        // Longer than any wait in the schedule, so the next probe is out whatever the failure
        // count. Just one goes out, since the next wait starts with its answer.
        m_clock->advance(300000ms);
    }
    // After four failures the delay has gone 15, 15, 30, 60.
    QCOMPARE(monitor->offlineDelay(), 60.0);
    m_probes.answer(true);
    QVERIFY(monitor->isConnected());
    QVERIFY(!monitor->youtubeUnreachable());
    QCOMPARE(monitor->consecutiveFailures(), qint64(0));
    QCOMPARE(monitor->offlineDelay(), 15.0);
    // A success plans no further probe; the next one needs a new event.
    QVERIFY(m_clock->pending().empty());
}

// Each notification comes with every field of the outcome in place: the
// monitor is never seen connected while the service is unreachable.
void tst_NetworkMonitor::observersSeeWholeOutcomes()
{
    auto monitor = makeMonitor();
    std::vector<std::pair<bool, bool>> seen;
    connect(monitor.get(), &Vodoziriru::ObservableObject::objectWillChange, this,
        [&] { seen.emplace_back(monitor->isConnected(), monitor->youtubeUnreachable()); });
    monitor->activate();
    for (int i = 0; i < 3; ++i) {
        m_probes.answer(false);
        m_clock->advance(60000ms);
    }
    QVERIFY(monitor->youtubeUnreachable());
    m_probes.answer(true);
    QVERIFY(monitor->isConnected() && !monitor->youtubeUnreachable());
    // With no notification recorded the loop below would check nothing and still pass.
    QVERIFY(!seen.empty());
    for (const auto &[connected, unreachable] : seen)
        QVERIFY(!(connected && unreachable));
}

void tst_NetworkMonitor::pathLostWhileProbing()
{
    auto monitor = makeMonitor();
    monitor->activate();
    m_path->report(false);
    QVERIFY(!monitor->isConnected());
    QVERIFY(!monitor->youtubeUnreachable());
    m_probes.answer(true); // stale
    QVERIFY(!monitor->isConnected());
    // The late answer must not start a new wait either, as there is no path to probe.
    QVERIFY(m_clock->pending().empty());

    m_path->report(true);
    QCOMPARE(monitor->offlineDelay(), 15.0);
    QCOMPARE(m_probes.waiting.size(), size_t(1));
    m_probes.answer(true);
    QVERIFY(monitor->isConnected());
}

void tst_NetworkMonitor::onlyTheLatestOfTwoPathUpdatesCounts()
{
    auto monitor = makeMonitor();
    monitor->activate();
    m_probes.answer(true);
    m_path->report(true);
    m_path->report(true);
    // A second path report sends its own probe without waiting for the first one's answer.
    QCOMPARE(m_probes.waiting.size(), size_t(2));
    m_probes.answer(false); // the first update's probe: stale
    QCOMPARE(monitor->consecutiveFailures(), qint64(0));
    QVERIFY(m_clock->pending().empty());
    m_probes.answer(false);
    QCOMPARE(monitor->consecutiveFailures(), qint64(1));
    // One wait is pending, from the probe that counted, and a first failure waits two seconds.
    QCOMPARE(m_clock->pending(), std::vector { 2000ms });
}

void tst_NetworkMonitor::retryDuringBackOff()
{
    auto monitor = makeMonitor();
    monitor->activate();
    for (int i = 0; i < 7; ++i) {
        m_probes.answer(false);
        m_clock->advance(300000ms);
    }
    // The eighth failure in a row, where the wait has reached its upper limit of 300 seconds.
    m_probes.answer(false);
    QCOMPARE(m_clock->pending(), std::vector { 300000ms });
    monitor->retry();
    QCOMPARE(m_probes.waiting.size(), size_t(1));
    QCOMPARE(monitor->consecutiveFailures(), qint64(0));
    // A retry clears the failure count and probes at once, but the monitor stays offline until a
    // probe succeeds.
    QVERIFY(!monitor->isConnected());
    m_clock->advance(300000ms); // the old re-probe does nothing
    QCOMPARE(m_probes.waiting.size(), size_t(1));
    m_probes.answer(false);
    QCOMPARE(monitor->consecutiveFailures(), qint64(1));
    QVERIFY(monitor->youtubeUnreachable());
    // The count starts again at one, yet the wait is not the two seconds of a first failure: while
    // offline, the retry leaves the long delay as it was.
    QCOMPARE(m_clock->pending(), std::vector { 300000ms });
}

void tst_NetworkMonitor::headProbe_data()
{
    QTest::addColumn<int>("status"); // 0: nothing listens
    QTest::addColumn<bool>("ok");
    QTest::newRow("204") << 204 << true;
    QTest::newRow("404") << 404 << true;
    // An error status is still an answer from the server, so it counts as connected; a refused
    // connection does not.
    QTest::newRow("500") << 500 << true;
    QTest::newRow("refused") << 0 << false;
}

void tst_NetworkMonitor::headProbe()
{
    QFETCH(int, status);
    QFETCH(bool, ok);
    TestSupport::HttpStub stub;
    stub.route("/generate_204", { status, "body" });
    QUrl base = stub.baseUrl();
    if (status == 0) {
        // Listening for a moment finds a free port. The server closes at the end of the block, so
        // nothing answers there when the probe arrives.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        base.setPort(closed.serverPort());
    }
    // Has to come before headProber() is called, so that the probe goes to the local server.
    LoFiTest::useEndpoints(base);
    // Empty until the probe has reported, which keeps "no answer yet" apart from a failed probe.
    std::optional<bool> answered;
    NetworkMonitor::headProber()([&](bool result) { answered = result; });
    QTRY_VERIFY(answered.has_value());
    QCOMPARE(*answered, ok);
    if (ok) {
        QCOMPARE(stub.requests().at(0).method, QByteArray("HEAD"));
        QCOMPARE(stub.requests().at(0).path, QStringLiteral("/generate_204"));
    }
}

// Sockets and QTRY_VERIFY need an event loop, but nothing here needs a display.
QTEST_GUILESS_MAIN(tst_NetworkMonitor)
#include "tst_NetworkMonitor.moc"
