/*
 * Checks the signal bus: each action type has a subject of its own, a send reaches the main-queue
 * listeners of that type on a later turn of the event loop, and nothing is held for a listener
 * that subscribes afterwards. The subjects come from static accessors and are shared by these
 * tests. The listeners capture locals by reference, so no subscription may outlive its test.
 */
#include "Tavelune/Timer/AppSignalBus.h"

#include <QTest>

using namespace Tavelune;
namespace Action = AppSignal::ButtonAction;

class tst_AppSignalBus : public QObject
{
    Q_OBJECT
private slots:
    void oneSubjectPerType();
    void deliversOnALaterMainQueueTurn();
    void listenersGetOnlyTheirType();
    void signalBeforeSubscribingIsLost();
    void cancelledListenerGetsNothingMore();
};

void tst_AppSignalBus::oneSubjectPerType()
{
    QCOMPARE(AppSignalBus::stopSubject(), AppSignalBus::stopSubject());
    QCOMPARE(AppSignalBus::subject<Action::Stop>(), AppSignalBus::stopSubject());
    // The two subjects have different types, so their addresses are compared as void pointers.
    QVERIFY(static_cast<void *>(AppSignalBus::resetSubject().get())
        != static_cast<void *>(AppSignalBus::stopSubject().get()));
}

void tst_AppSignalBus::deliversOnALaterMainQueueTurn()
{
    int first = 0;
    int second = 0;
    Cancellable a
        = AppSignalBus::mainQueuePublisher<Action::Stop>().sink([&](const Action::Stop &) { ++first; });
    Cancellable b
        = AppSignalBus::mainQueuePublisher<Action::Stop>().sink([&](const Action::Stop &) { ++second; });
    const QDateTime before = QDateTime::currentDateTime();
    QDateTime stamped;
    // Subscribes to the subject itself, not the main-queue publisher, so the stamp is already set
    // when send returns.
    Cancellable stamp = AppSignalBus::stopSubject()->sink(
        [&](const AppSignalBus::Envelope<Action::Stop> &envelope) { stamped = envelope.sentAt; });
    AppSignalBus::send(Action::Stop {});
    QCOMPARE(first, 0); // not inside the sender's call
    QVERIFY(stamped >= before && stamped <= QDateTime::currentDateTime());
    QTRY_COMPARE(first, 1);
    QTRY_COMPARE(second, 1);
    // One more turn would bring out a second delivery of the same signal.
    QCoreApplication::processEvents();
    QCOMPARE(first, 1);
}

void tst_AppSignalBus::listenersGetOnlyTheirType()
{
    std::vector<int> minutes;
    int stops = 0;
    Cancellable m = AppSignalBus::mainQueuePublisher<Action::Mins>().sink(
        [&](const Action::Mins &signal) { minutes.push_back(signal.mins); });
    Cancellable s
        = AppSignalBus::mainQueuePublisher<Action::Stop>().sink([&](const Action::Stop &) { ++stops; });
    AppSignalBus::send(Action::Mins { 45 });
    // Nobody listens for this type, so neither listener may react to it.
    AppSignalBus::send(Action::Plus5 {});
    QTRY_COMPARE(minutes, std::vector<int> { 45 });
    QCoreApplication::processEvents();
    QCOMPARE(stops, 0);
}

void tst_AppSignalBus::signalBeforeSubscribingIsLost()
{
    AppSignalBus::send(Action::Restart {});
    int restarts = 0;
    Cancellable r = AppSignalBus::mainQueuePublisher<Action::Restart>().sink(
        [&](const Action::Restart &) { ++restarts; });
    // A signal held back for late subscribers would arrive in this turn.
    QCoreApplication::processEvents();
    QCOMPARE(restarts, 0);
    AppSignalBus::send(Action::Restart {});
    QTRY_COMPARE(restarts, 1);
}

void tst_AppSignalBus::cancelledListenerGetsNothingMore()
{
    int resets = 0;
    int sentinel = 0;
    Cancellable r
        = AppSignalBus::mainQueuePublisher<Action::Reset>().sink([&](const Action::Reset &) { ++resets; });
    Cancellable s
        = AppSignalBus::mainQueuePublisher<Action::Reset>().sink([&](const Action::Reset &) { ++sentinel; });
    AppSignalBus::send(Action::Reset {});
    r.reset(); // before the queued delivery runs
    // Cancelling takes effect at once, with no event loop turn; only the sentinel is still
    // subscribed.
    QCOMPARE(AppSignalBus::resetSubject()->subscriberCount(), size_t(1));
    QTRY_COMPARE(sentinel, 1); // queued after the cancelled one
    QCOMPARE(resets, 0);
}

QTEST_GUILESS_MAIN(tst_AppSignalBus)
#include "tst_AppSignalBus.moc"
