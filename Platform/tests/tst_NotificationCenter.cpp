/*
 * Checks which observers a posted notification reaches, in what order and on which thread.
 * Observers without a queue run inside post(), so their results can be compared at once; an
 * observer with the main queue runs only when the event loop turns. The token from addObserver()
 * is what later removes the observer.
 */
#include "Platform/NotificationCenter.h"

#include "Platform/DispatchQueue.h"

#include <QCoreApplication>
#include <QTest>

#include <thread>

using namespace Platform;

class tst_NotificationCenter : public QObject
{
    Q_OBJECT
private slots:
    void filtersByNameAndObject();
    void queuedDeliveryAndRemoval();
};

void tst_NotificationCenter::filtersByNameAndObject()
{
    NotificationCenter center;
    int sender = 0;
    int other = 0;
    QStringList heard;
    // An empty name matches every notification, a null object every sender.
    auto any = center.addObserver("", nullptr, nullptr, [&](const Notification &n) { heard << "any:" + n.name; });
    auto named = center.addObserver("A", nullptr, nullptr, [&](const Notification &n) {
        heard << "A:" + n.userInfo.value("v").toString();
    });
    auto fromSender = center.addObserver("A", &sender, nullptr, [&](const Notification &) { heard << "A@sender"; });

    center.post("A", &sender, { { "v", "1" } });
    center.post("A", &other, { { "v", "2" } });
    center.post("B");
    // Within one post, observers run in the order they were added. The second post has another
    // sender, so "A@sender" is missing there, and "B" reaches only the first observer.
    QCOMPARE(heard, (QStringList { "any:A", "A:1", "A@sender", "any:A", "A:2", "any:B" }));

    heard.clear();
    center.removeObserver(named);
    center.removeObserver(any);
    center.post("A", &sender);
    QCOMPARE(heard, QStringList { "A@sender" });
    Q_UNUSED(fromSender);
}

void tst_NotificationCenter::queuedDeliveryAndRemoval()
{
    NotificationCenter center;
    bool onMain = false;
    int deliveries = 0;
    auto token = center.addObserver("N", nullptr, DispatchQueue::main(), [&](const Notification &) {
        onMain = DispatchQueue::isMainThread();
        ++deliveries;
    });
    // Posted and joined on another thread, so the delivery is pending by now but cannot have run:
    // the main thread has not turned its loop.
    std::thread([&] { center.post("N"); }).join();
    QCOMPARE(deliveries, 0);
    QTRY_COMPARE_WITH_TIMEOUT(deliveries, 1, 10000);
    QVERIFY(onMain);

    // Removed before the queued delivery runs: it must not arrive.
    center.post("N");
    center.removeObserver(token);
    // Gives a delivery that was still queued its chance to run; the count staying at 1 shows that
    // removal also covers it.
    QCoreApplication::processEvents();
    QCOMPARE(deliveries, 1);
}

QTEST_GUILESS_MAIN(tst_NotificationCenter)
#include "tst_NotificationCenter.moc"
