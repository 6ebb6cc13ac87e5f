/*
 * Checks observable properties and what is built on them: change announcements, subscribers,
 * signals tied to a pool, values kept as JSON in user defaults, and serial queues found by name. A
 * sink runs inside the assignment, whereas observers of a signal and announcements from other
 * threads come on a later turn of a queue. The tests therefore compare at once for the first kind
 * and poll for the second.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/CodableFlow.h"
#include "Vodoziriru/Flow/DispatchQueueID.h"
#include "Vodoziriru/Flow/Published+flow.h"
#include "Vodoziriru/Flow/UserDefaultsJSON.h"
#include "Vodoziriru/Flow/Value.h"

#include <QSignalSpy>
#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {
class Model : public ObservableObject
{
    Q_OBJECT
public:
    // The third argument names a signal that also carries the new value; a property without one,
    // like name, only announces the object.
    Published<int> count { this, 0, &Model::countChanged };
    Published<QString> name { this, "a" };
Q_SIGNALS:
    void countChanged(int count);
};
} // namespace

class tst_Published : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test, so standard paths already point to test locations
    // when a test opens user defaults.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void everyAssignmentNotifies();
    void syncAndAsyncSubscribers();
    void offMainThreadNotifiesOnMain();
    void bridgeLivesWithPool();
    void valueNotifiesInitialAndChanges();
    void userDefaultsJSON();
    void namedQueues();
};

void tst_Published::everyAssignmentNotifies()
{
    Model m;
    QSignalSpy will(&m, &ObservableObject::objectWillChange);
    QSignalSpy changed(&m, &Model::countChanged);
    int seenInSignal = -1;
    connect(&m, &ObservableObject::objectWillChange, this, [&] { seenInSignal = m.count; });
    m.count = 1;
    // Repeats the value on purpose: an assignment is not compared with the old value, so it
    // notifies again.
    m.count = 1;
    QCOMPARE(will.count(), 2);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toInt(), 1);
    QCOMPARE(seenInSignal, 1); // the change is in place when the signal comes
    m.name = "b";
    QCOMPARE(will.count(), 3);
}

void tst_Published::syncAndAsyncSubscribers()
{
    Model m;
    std::vector<int> sync;
    // The sink is called with the current 0 right here and stays subscribed for as long as the
    // handle lives.
    auto handle = m.count.sink([&](const int &v) { sync.push_back(v); });
    Recorder<int> later;
    m.count.signal()->onUpdate(later.block());
    m.count = 2;
    QCOMPARE(sync, (std::vector<int> { 0, 2 })); // current value, then inside the assignment
    QCOMPARE(later.size(), 0u); // the signal delivers on a later main-queue turn
    // Both values arrive although the property was 2 before the main queue turned: the 0 was taken
    // when subscribing.
    QTRY_COMPARE(later.values(), (std::vector<int> { 0, 2 }));
    // Dropping the handle ends the subscription, so the 3 below is not recorded.
    handle.reset();
    m.count = 3;
    QCOMPARE(sync.size(), 2u);
}

void tst_Published::offMainThreadNotifiesOnMain()
{
    auto m = makeObservable<Model>();
    QSignalSpy will(m.get(), &ObservableObject::objectWillChange);
    std::atomic<bool> onMain = false;
    connect(
        m.get(), &ObservableObject::objectWillChange, this, [&] { onMain = DispatchQueue::isMainThread(); });
    // The thread has ended before the counts are compared. The 0 below shows that the call merely
    // queued the announcement; it is delivered once QTRY_COMPARE turns the event loop.
    std::thread([&] { m->sendObjectWillChange(); }).join();
    QCOMPARE(will.count(), 0);
    QTRY_COMPARE(will.count(), 1);
    QVERIFY(onMain.load());

    // An observable object made on another thread lives on the main thread.
    std::shared_ptr<Model> made;
    // A QObject belongs by default to the thread that creates it. This one is already gone, so
    // queued calls to the object would never be delivered there.
    std::thread([&] { made = makeObservable<Model>(); }).join();
    QCOMPARE(made->thread(), QCoreApplication::instance()->thread());
}

void tst_Published::bridgeLivesWithPool()
{
    Model m;
    m.count = 4;
    auto pool = Pool::create(DispatchQueue::global());
    auto signal = flow(m.count, pool);
    QCOMPARE(signal->currentValue(), 4);
    QCOMPARE(signal->queue(), DispatchQueue::global(Platform::QoS::userInteractive));
    m.count = 5;
    QCOMPARE(signal->currentValue(), 5);
    // The pool keeps the link alive. After it is gone the signal still answers, but stays at 5
    // while the property moves on to 6.
    pool.reset();
    m.count = 6;
    QCOMPARE(signal->currentValue(), 5);
}

void tst_Published::valueNotifiesInitialAndChanges()
{
    // The closure runs inside create, so the content is 2 on return. The spy connects later and
    // still counts both the initial value and the change, because their announcements wait for the
    // event loop.
    auto value = Value<int>::create(1, [](Value<int> &v) { v.setContent(2); });
    QSignalSpy will(value.get(), &ObservableObject::objectWillChange);
    QCOMPARE(value->content(), 2);
    QTRY_COMPARE(will.count(), 2);
    auto binding = value->asBinding();
    // Writes through to the value: reading gives 3 at once, and the third announcement follows on
    // a later turn.
    binding.set(3);
    QCOMPARE(binding.get(), 3);
    QTRY_COMPARE(will.count(), 3);
}

void tst_Published::userDefaultsJSON()
{
    auto &defaults = Platform::UserDefaults::suite("tst.published.udjson");
    UserDefaultsJSON<QStringList> list(QStringList { "x" }, "list", defaults);
    QCOMPARE(list.wrappedValue(), QStringList { "x" });
    list.setWrappedValue({ "y", "z" });
    QCOMPARE(list.wrappedValue(), (QStringList { "y", "z" }));
    // Its own default is empty, so y and z can only come from the store under the shared key.
    UserDefaultsJSON<QStringList> again(QStringList {}, "list", defaults);
    QCOMPARE(again.wrappedValue(), (QStringList { "y", "z" }));
    again.projectedValue().set({ "w" });
    // A write through the projected binding reaches the store too, as indented JSON text.
    QCOMPARE(defaults.string("list"), QString("[\n  \"w\"\n]"));

    auto doc = CodableFlow<QStringList>::document("codable", QStringList { "d" }, nullptr, defaults);
    QCOMPARE(doc->content(), QStringList { "d" });
}

void tst_Published::namedQueues()
{
    const auto q = DispatchQueueID { "tst.named" }.queue();
    // Equal names lead to one and the same queue, so work sent under a name from separate places
    // keeps its order.
    QCOMPARE(q, DispatchQueueID { "tst.named" }.queue());
    QCOMPARE(q->label(), QString("tst.named"));
    QVERIFY(q->isSerial());
    QVERIFY(q != DispatchQueueID { "tst.other" }.queue());
}

QTEST_GUILESS_MAIN(tst_Published)
#include "tst_Published.moc"
