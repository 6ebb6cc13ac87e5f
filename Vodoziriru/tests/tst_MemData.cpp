/*
 * Checks MemData, which holds a value in memory and saves its changes through a throttled write.
 * The tests feed it the IO of a Store, change the content and compare the writes the Store
 * recorded. ManualWindows keeps each throttle window open until endAll(), so a test decides when a
 * quiet period ends instead of waiting for real time. Writes and notifications arrive
 * asynchronously, so the tests poll with QTRY macros and drain the queues before they claim that
 * nothing more came.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/MemData.h"

#include <QSignalSpy>
#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {
// A store that fails reading when empty and refuses to write negative values.
// Its IO shares it, so writes still under way when a test ends find it alive.
struct Store : std::enable_shared_from_this<Store>
{
    // Guards writes, which the write closure fills while the test thread may be reading it through
    // written().
    std::mutex lock;
    std::vector<int> writes;
    // The reader copies stored and the writer holds a shared_ptr to this Store. shared_from_this()
    // needs an object already owned by a shared_ptr, so a Store must be made with make_shared, not
    // on the stack.
    MemDataIO<int> io(std::optional<int> stored)
    {
        return MemDataIO<int> {
            [stored]() -> Result<int> {
                if (stored)
                    return *stored;
                return wtf("nothing stored");
            },
            [self = shared_from_this()](const int &v) -> Result<void> {
                std::lock_guard guard(self->lock);
                // Recorded before the refusal below, so a rejected -1 still shows up in written().
                self->writes.push_back(v);
                if (v < 0)
                    return wtf("refused");
                return {};
            },
        };
    }
    std::vector<int> written()
    {
        std::lock_guard guard(lock);
        return writes;
    }
};

// End of the error chain: it keeps the messages in order and counts those that arrive off the main
// thread. It has nowhere to pass errors on to, so forwardErrors is empty.
class Sink final : public ErrorFlow
{
public:
    void append(const Error &error) override
    {
        seen.add(error.localizedDescription());
        if (!DispatchQueue::isMainThread())
            ++offMain;
    }
    void forwardErrors(const std::shared_ptr<ErrorFlow> &) override { }
    Recorder<QString> seen;
    std::atomic<int> offMain = 0;
};
} // namespace

class tst_MemData : public QObject
{
    Q_OBJECT
private slots:
    void initialContentIsWrittenBackOnce_data();
    void initialContentIsWrittenBackOnce();
    void burstWritesFirstAndLast();
    void failedWriteReachesSinkOnMain();
    void refreshViewModelFollowsLaterChanges();
    void queueLabelNamesTypeAndId();
};

void tst_MemData::initialContentIsWrittenBackOnce_data()
{
    QTest::addColumn<std::optional<int>>("stored");
    QTest::addColumn<int>("content");
    // A failed read leaves the default 9 given to create(); a stored 4 wins over that default.
    QTest::newRow("read fails") << std::optional<int>() << 9;
    QTest::newRow("read succeeds") << std::optional<int>(4) << 4;
}

void tst_MemData::initialContentIsWrittenBackOnce()
{
    QFETCH(std::optional<int>, stored);
    QFETCH(int, content);
    ManualWindows windows;
    const auto store = std::make_shared<Store>();
    auto data = MemData<int>::create(store->io(stored), 9);
    QCOMPARE(data->content(), content);
    QVERIFY(!data->pool()->hasRecentError()); // a failed read is dropped
    QTRY_COMPARE(store->written(), std::vector<int> { content });
    QTRY_COMPARE(windows.open(), 1u);
    // The one write opened a window. Ending it with nothing pending must not write again, and the
    // drain gives a stray write time to show before the list is compared once more.
    windows.endAll();
    drain(data->pool()->queue());
    QCOMPARE(store->written(), std::vector<int> { content });
    QVERIFY(data->pool()->errorPool()->errors().empty());
}

void tst_MemData::burstWritesFirstAndLast()
{
    ManualWindows windows;
    const auto store = std::make_shared<Store>();
    auto data = MemData<int>::create(store->io(0), 0);
    QTRY_COMPARE(store->written(), std::vector<int> { 0 });
    QTRY_COMPARE(windows.open(), 1u);
    QCOMPARE(windows.lastInterval(), std::chrono::microseconds(1000000));
    windows.endAll(); // a quiet period follows the initial write

    // 1 is written at once because no window is open. 2 and 3 fall into the window it starts, and
    // only the latest of them is written when that window ends, so the store sees 0, 1, 3 and
    // never 2.
    for (int v : { 1, 2, 3 })
        data->setContent(v);
    QCOMPARE(data->content(), 3);
    QTRY_COMPARE(store->written(), (std::vector<int> { 0, 1 }));
    QTRY_COMPARE(windows.open(), 1u);
    drain(data->pool()->queue()); // the throttle has the whole burst
    windows.endAll();
    QTRY_COMPARE(store->written(), (std::vector<int> { 0, 1, 3 }));
    windows.endAll();
    drain(data->pool()->queue());
    QCOMPARE(store->written(), (std::vector<int> { 0, 1, 3 }));
}

void tst_MemData::failedWriteReachesSinkOnMain()
{
    ManualWindows windows;
    const auto store = std::make_shared<Store>();
    auto sink = std::make_shared<Sink>();
    auto data = MemData<int>::create(store->io(0), 0, sink);
    // The window of the initial write must be open before -1 is set, so that -1 is held back and
    // goes out on endAll().
    QTRY_COMPARE(windows.open(), 1u);
    data->setContent(-1);
    drain(data->pool()->queue());
    windows.endAll();
    QTRY_COMPARE(sink->seen.values(), std::vector<QString> { "refused" });
    QCOMPARE(sink->offMain.load(), 0);
    QCOMPARE(data->content(), -1); // the unsaved value stays
    QCOMPARE(store->written(), (std::vector<int> { 0, -1 }));
}

void tst_MemData::refreshViewModelFollowsLaterChanges()
{
    const auto store = std::make_shared<Store>();
    auto data = MemData<int>::create(store->io(0), 0);
    // Both changes come before the view model exists, so it must not announce them.
    data->setContent(1);
    data->setContent(2);
    const auto vm = data->newRefreshVM();
    QVERIFY(data->newRefreshVM() != vm);
    QSignalSpy spy(vm.get(), &ObservableObject::objectWillChange);
    // The pool's queue is drained before the main one, so that a notification passed from the
    // first to the second would be counted by now.
    drain(data->pool()->queue());
    drain(DispatchQueue::main());
    QCOMPARE(spy.count(), 0); // nothing for the content it found

    data->setContent(3);
    data->setContent(4);
    // Notifications are not merged as writes are: two changes give two signals.
    QTRY_COMPARE(spy.count(), 2);
    drain(data->pool()->queue());
    drain(DispatchQueue::main());
    QCOMPARE(spy.count(), 2);

    std::weak_ptr<MemData<int>> weak = data;
    data.reset();
    QVERIFY(weak.expired()); // the view model does not keep it
}

void tst_MemData::queueLabelNamesTypeAndId()
{
    const auto store = std::make_shared<Store>();
    auto one = MemData<int>::create(store->io(0), 0);
    auto two = MemData<int>::create(store->io(0), 0);
    // The label joins a fixed prefix, the value type as "Int" and the upper-case ID, so two
    // objects of one type still have distinct queue labels.
    QCOMPARE(one->pool()->queue()->label(),
        "Flow.MemData.Int." + one->id().toString(QUuid::WithoutBraces).toUpper());
    QVERIFY(one->pool()->queue()->label() != two->pool()->queue()->label());
}

QTEST_GUILESS_MAIN(tst_MemData)
#include "tst_MemData.moc"
