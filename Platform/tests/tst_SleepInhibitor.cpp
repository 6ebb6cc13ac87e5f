/*
 * Drives a SleepInhibitor against fake logind and screen saver services that live on the session
 * bus. Each test begins a hold, keeps the token and watches holder(token) move from pending to the
 * service that granted it, or to unavailable. Replies come in through the event loop, so results
 * that depend on them are awaited with the QTRY macros, while results of the call itself are
 * compared at once. The record kept by the fake then shows what was really asked for and given
 * back.
 */
#include "Platform/SleepInhibitor.h"

#include "TestSupport/FakeSleepServices.h"

#include <QSignalSpy>
#include <QTest>

using Platform::SleepInhibitor;
using TestSupport::FakeSleepServices;

class tst_SleepInhibitor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void logindHoldLastsUntilEnded();
    void screenSaverWhenLogindIsMissing();
    void endedWhileAskingIsGivenBack();
    void unavailableWithoutServices();
};

// Runs before each test function, so without a bus every one of them is skipped rather than
// failed.
void tst_SleepInhibitor::init()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (run inside dbus-run-session)");
}

void tst_SleepInhibitor::logindHoldLastsUntilEnded()
{
    // Both services are on offer here, so the test also shows that logind is preferred.
    FakeSleepServices services(true, true);
    // The fake logind sits on the session bus: the inhibitor is handed that bus as its system bus.
    SleepInhibitor inhibitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    const auto token = inhibitor.begin("Tavelune", "running");
    // No event loop has run since begin(), so the reply cannot have been handled yet and the state
    // must still be pending.
    QCOMPARE(inhibitor.holder(token), SleepInhibitor::Holder::pending);
    QTRY_COMPARE(inhibitor.holder(token), SleepInhibitor::Holder::logind);
    // The whole record is compared: one call to logind and none to the screen saver.
    QCOMPARE(services.calls, QStringList { "Inhibit:idle:sleep:Tavelune:running" });
    QVERIFY(services.logindHoldOpen(0));

    inhibitor.end(token);
    // The token counts as ended at once, but the fake notices the release only later, hence the
    // polling on the next line.
    QCOMPARE(inhibitor.holder(token), SleepInhibitor::Holder::ended);
    QTRY_VERIFY(!services.logindHoldOpen(0));
}

void tst_SleepInhibitor::screenSaverWhenLogindIsMissing()
{
    FakeSleepServices services(false, true);
    SleepInhibitor inhibitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    const auto first = inhibitor.begin("Tavelune", "running");
    QTRY_COMPARE(inhibitor.holder(first), SleepInhibitor::Holder::screenSaver);
    // Begun only after the first hold was granted, so the numbers 1 and 2 are handed out in a
    // known order.
    const auto second = inhibitor.begin("Tavelune", "running");
    QTRY_COMPARE(inhibitor.holder(second), SleepInhibitor::Holder::screenSaver);
    inhibitor.end(first);
    inhibitor.end(second);
    // Each hold makes its own request and is released by its own number; a second hold does not
    // share the first one's.
    QTRY_COMPARE(services.calls, (QStringList { "Inhibit:1", "Inhibit:2", "UnInhibit:1", "UnInhibit:2" }));
}

void tst_SleepInhibitor::endedWhileAskingIsGivenBack()
{
    FakeSleepServices services(true, false);
    SleepInhibitor inhibitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    QSignalSpy changes(&inhibitor, &SleepInhibitor::holderChanged);
    const auto token = inhibitor.begin("Tavelune", "running");
    inhibitor.end(token); // the answer is still on the way
    QTRY_COMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).at(1).value<SleepInhibitor::Holder>(), SleepInhibitor::Holder::ended);
    // The request did reach logind and was granted, so the next check shows a late hold being
    // released and not one that never existed.
    QCOMPARE(services.logindHoldCount(), 1);
    QTRY_VERIFY(!services.logindHoldOpen(0));
}

namespace {

// Lives outside the test because a Qt message handler is a plain function and cannot capture a
// local list.
QStringList sleepMessages;

void keepSleepMessages(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    // The category is a C string; the view compares its characters, not its address. Messages that
    // do not match are dropped while this handler is installed.
    if (QByteArrayView(context.category) == "tavelune.sleep" && message.startsWith(QLatin1String("no service")))
        sleepMessages << message;
}

} // namespace

// Each countdown asks again; the missing services are reported once.
void tst_SleepInhibitor::unavailableWithoutServices()
{
    sleepMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepSleepMessages);
    SleepInhibitor inhibitor(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    for (int hold = 0; hold < 3; ++hold) {
        const auto token = inhibitor.begin("Tavelune", "running");
        QTRY_COMPARE(inhibitor.holder(token), SleepInhibitor::Holder::unavailable);
        inhibitor.end(token);
        QCOMPARE(inhibitor.holder(token), SleepInhibitor::Holder::ended);
    }
    qInstallMessageHandler(previous);
    QCOMPARE(sleepMessages.size(), 1);
    QVERIFY(sleepMessages.front().startsWith(QLatin1String("no service keeps the computer awake:")));
}

QTEST_GUILESS_MAIN(tst_SleepInhibitor)
#include "tst_SleepInhibitor.moc"
