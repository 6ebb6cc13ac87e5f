#include "FlowTestHelpers.h"
#include "Vodoziriru/Flow/Future.h"
#include "Vodoziriru/Flow/ResultCombine.h"
#include "Vodoziriru/Flow/ResultIterator.h"

#include <QTest>

#include <thread>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;

namespace {
Error err(const char *text)
{
    return Error::make(0, text);
}

struct Box
{
    int value = 0;
    std::optional<Error> failure;
    std::vector<int> values;
};

class Items final : public ResultIterator<int>
{
public:
    explicit Items(std::vector<Result<std::optional<int>>> script)
        : m_script(std::move(script))
    { }
    Result<std::optional<int>> next() override { return m_script.at(m_calls++); }
    size_t m_calls = 0;

private:
    std::vector<Result<std::optional<int>>> m_script;
};
} // namespace

class tst_Future : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_queue = DispatchQueue::makeSerial("tst.future"); }

    void promiseCompletedBeforeSubscription();
    void outcomeFiltersDoNotStart();
    void completionIsFinal();
    void startsOnceLazily();
    void handlersRunInRegistrationOrder();
    void cloneRunsTheBlockAgain();
    void releasedBeforeStartRunsNothing();
    void waitReleasesEveryWaiter();
    void exactlyOnceUnderRace();
    void sinksAndForwarding();

    void mapAndFlatMap();
    void mapOfFailureNeverCompletes();
    void flatMapErrorRecovers();
    void asyncForms();
    void derivedNeedsItsSource();
    void combineAndAll();

private:
    QueuePtr m_queue;
};

void tst_Future::promiseCompletedBeforeSubscription()
{
    auto promise = Future<int>::promise(m_queue);
    promise->complete(5);
    Recorder<int> seen;
    promise->onComplete([&](const Result<int> &r) { seen.add(*r); });
    QTRY_COMPARE(seen.values(), std::vector<int> { 5 });
    QVERIFY(!promise->isInitiated());

    auto made = Future<int>::completed(std::unexpected(err("bad")));
    QCOMPARE(made->maybeFailure()->localizedDescription(), QString("bad"));
    QVERIFY(!made->maybeSuccess());
    QVERIFY(!made->isInitiated());
    QCOMPARE(Future<int>::succeeded(3)->maybeSuccess(), 3);
    QCOMPARE(Future<int>::failed(err("x"))->queue(), DispatchQueue::global());
}

void tst_Future::outcomeFiltersDoNotStart()
{
    std::atomic<int> calls = 0;
    auto failed = Future<int>::failed(err("no"));
    failed->onSuccess(m_queue, [&](const int &) { ++calls; });
    auto succeeded = Future<int>::succeeded(1);
    succeeded->onFailure(m_queue, [&](const Error &) { ++calls; });
    drain(m_queue);
    QCOMPARE(calls.load(), 0);
    QVERIFY(!failed->isInitiated());
    QVERIFY(!succeeded->isInitiated());
}

void tst_Future::completionIsFinal()
{
    auto future = Future<int>::promise(m_queue);
    Recorder<int> seen;
    future->onSuccess([&](const int &v) { seen.add(v); });
    future->complete(1);
    future->complete(2);
    future->complete(std::unexpected(err("late")));
    drain(m_queue);
    QCOMPARE(seen.values(), std::vector<int> { 1 });
    QCOMPARE(future->wait().value(), 1);
}

void tst_Future::startsOnceLazily()
{
    std::atomic<int> starts = 0;
    auto future = Future<int>::create(m_queue, [&]() -> Result<int> {
        ++starts;
        return 7;
    });
    drain(m_queue);
    QCOMPARE(starts.load(), 0);
    Recorder<int> a, b;
    future->onSuccess(a.block())->onSuccess(b.block());
    QTRY_COMPARE(a.values(), std::vector<int> { 7 });
    QTRY_COMPARE(b.values(), std::vector<int> { 7 });
    QCOMPARE(starts.load(), 1);
    QVERIFY(future->isInitiated());

    auto lazy
        = Future<QString>::create(nullptr, [](const Future<QString>::Ptr &f) { f->complete(QString("w")); });
    QCOMPARE(lazy->wait().value(), QString("w"));
}

void tst_Future::handlersRunInRegistrationOrder()
{
    auto future = Future<int>::promise(m_queue);
    Recorder<int> order;
    for (int i = 0; i < 3; ++i)
        future->onComplete([&, i](const Result<int> &) { order.add(i); });
    future->complete(0);
    QTRY_COMPARE(order.values(), (std::vector<int> { 0, 1, 2 }));
}

void tst_Future::cloneRunsTheBlockAgain()
{
    std::atomic<int> starts = 0;
    auto future = Future<int>::create(m_queue, [&]() -> Result<int> { return ++starts; });
    QCOMPARE(future->wait().value(), 1);
    auto copy = future->clone();
    QVERIFY(copy->id() != future->id());
    QCOMPARE(copy->wait().value(), 2);

    auto fromResult = Future<int>::succeeded(1)->clone();
    fromResult->onComplete(m_queue, [](const Result<int> &) {});
    drain(m_queue);
    drain(DispatchQueue::global());
    QVERIFY(!fromResult->result());
}

void tst_Future::releasedBeforeStartRunsNothing()
{
    const auto queue = DispatchQueue::makeSerial("tst.future.gated");
    std::atomic<int> calls = 0;
    Gate gate(queue);
    {
        auto future = Future<int>::create(queue, [&]() -> Result<int> {
            ++calls;
            return 1;
        });
        future->onComplete([&](const Result<int> &) { ++calls; });
    }
    gate.open();
    drain(queue);
    QCOMPARE(calls.load(), 0);
}

void tst_Future::waitReleasesEveryWaiter()
{
    auto future = Future<int>::promise();
    std::atomic<int> released = 0;
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&] {
            if (future->wait().value() == 9)
                ++released;
        });
    // Let at least some threads block before the completion arrives.
    while (!future->isInitiated())
        std::this_thread::yield();
    future->complete(9);
    for (auto &t : waiters)
        t.join();
    QCOMPARE(released.load(), 4);
}

void tst_Future::exactlyOnceUnderRace()
{
    const auto global = DispatchQueue::global();
    for (int round = 0; round < 50; ++round) {
        auto future = Future<int>::promise(global);
        auto deliveries = std::make_shared<std::atomic<int>>(0);
        std::thread completer([&] { future->complete(round); });
        for (int i = 0; i < 4; ++i)
            future->onComplete([deliveries](const Result<int> &) { ++*deliveries; });
        completer.join();
        QTRY_COMPARE(deliveries->load(), 4);
        drain(m_queue);
        QCOMPARE(deliveries->load(), 4);
    }
}

void tst_Future::sinksAndForwarding()
{
    // Deliveries need their future alive: keep every source until checked.
    auto box = std::make_shared<Box>();
    auto four = Future<int>::succeeded(4);
    four->assign(box, &Box::value, m_queue)->append(box, &Box::values, m_queue);
    auto failed = Future<int>::failed(err("f"));
    failed->assignFailure(box, &Box::failure, m_queue);
    drain(m_queue);
    QCOMPARE(box->value, 4);
    QCOMPARE(box->values, std::vector<int> { 4 });
    QCOMPARE(box->failure->localizedDescription(), QString("f"));

    auto signal = Signal<int>::create(m_queue);
    auto errors = Signal<Error>::create(m_queue);
    auto six = Future<int>::succeeded(6);
    six->updating(signal, m_queue, false);
    auto bad = Future<int>::failed(err("e"));
    bad->updatingError(errors, m_queue, true);
    auto target = Future<int>::promise();
    auto eight = Future<int>::succeeded(8);
    eight->completing(target, m_queue, false);
    QTRY_COMPARE(signal->currentValue(), 6);
    QTRY_VERIFY(errors->currentValue().has_value());
    QCOMPARE(target->wait().value(), 8);

    // A weakly held target that is gone gets nothing and nothing fails.
    auto gone = Future<int>::promise();
    std::weak_ptr<Future<int>> weak = gone;
    auto one = Future<int>::succeeded(1);
    one->completing(gone, m_queue, false);
    gone.reset();
    drain(m_queue);
    QVERIFY(weak.expired());
}

void tst_Future::mapAndFlatMap()
{
    auto source = Future<int>::create(m_queue, []() -> Result<int> { return 3; });
    auto mapped = source->map(nullptr, [](const int &v) { return QString::number(v); });
    QCOMPARE(mapped->queue(), m_queue);
    QCOMPARE(mapped->wait().value(), QString("3"));
    auto flat = source->flatMap(
        nullptr, [](const int &v) -> Result<int> { return std::unexpected(err(v > 2 ? "big" : "")); });
    QCOMPARE(flat->wait().error().localizedDescription(), QString("big"));
    auto inner = source->flatMap(DispatchQueue::global(),
        [](const int &v) { return Future<int>::create(nullptr, [v]() -> Result<int> { return v * 2; }); });
    QCOMPARE(inner->wait().value(), 6);
}

void tst_Future::mapOfFailureNeverCompletes()
{
    auto source = Future<int>::failed(err("no"));
    auto mapped = source->map(m_queue, [](const int &v) { return v; });
    std::atomic<int> calls = 0;
    mapped->onComplete([&](const Result<int> &) { ++calls; });
    drain(m_queue);
    drain(m_queue);
    QCOMPARE(calls.load(), 0);
    QVERIFY(!mapped->result());
}

void tst_Future::flatMapErrorRecovers()
{
    std::atomic<int> blockCalls = 0;
    auto two = Future<int>::succeeded(2);
    auto ok = two->flatMapError(nullptr, [&](const Error &) -> Result<int> {
        ++blockCalls;
        return 0;
    });
    QCOMPARE(ok->wait().value(), 2);
    QCOMPARE(blockCalls.load(), 0);

    const auto q = DispatchQueue::makeSerial("tst.future.q");
    auto source = Future<int>::promise(m_queue);
    std::atomic<bool> onSourceQueue = false;
    auto recovered = source->flatMapError(q, [&](const Error &e) -> Result<int> {
        onSourceQueue = m_queue->isCurrent();
        return int(e.code());
    });
    QCOMPARE(recovered->queue(), q);
    source->complete(std::unexpected(Error::make(42, "x")));
    QCOMPARE(recovered->wait().value(), 42);
    QVERIFY(onSourceQueue.load());

    auto failedY = Future<int>::failed(err("y"));
    auto viaFuture = failedY->flatMapError(nullptr, [](const Error &) { return Future<int>::succeeded(5); });
    QCOMPARE(viaFuture->wait().value(), 5);
}

void tst_Future::asyncForms()
{
    auto op = Future<int>::async(
        m_queue, []() -> Result<int> { return DispatchQueue::current() == DispatchQueue::global() ? 1 : 0; });
    QCOMPARE(op->wait().value(), 1);
    QCOMPARE(op->mapAsync(nullptr, [](const int &v) { return v + 1; })->wait().value(), 2);
    QCOMPARE(op->flatMapAsync(nullptr, [](const int &) -> Result<int> { return std::unexpected(err("t")); })
                 ->wait()
                 .error()
                 .localizedDescription(),
        QString("t"));
    auto failedZ = Future<int>::failed(err("z"));
    QCOMPARE(
        failedZ->flatMapErrorAsync(nullptr, [](const Error &) -> Result<int> { return 9; })->wait().value(),
        9);
}

void tst_Future::derivedNeedsItsSource()
{
    std::shared_ptr<Future<int>> derived;
    {
        auto source = Future<int>::create(m_queue, []() -> Result<int> { return 1; });
        derived = source->map(nullptr, [](const int &v) { return v; });
    }
    std::atomic<int> calls = 0;
    derived->onComplete([&](const Result<int> &) { ++calls; });
    drain(m_queue);
    drain(m_queue);
    QCOMPARE(calls.load(), 0);
}

void tst_Future::combineAndAll()
{
    const Result<int> one = 1;
    const Result<QString> two = QString("b");
    const Result<double> second = std::unexpected(err("second"));
    const Result<int> third = std::unexpected(err("third"));
    QCOMPARE(combine(one, two).value(), std::make_tuple(1, QString("b")));
    QCOMPARE(combine(one, second, third).error().localizedDescription(), QString("second"));
    QCOMPARE(combine(one, two, one, two).value(), std::make_tuple(1, QString("b"), 1, QString("b")));
    QCOMPARE(result(4).value(), 4);

    Items failing({ std::optional<int>(1), std::optional<int>(2), std::unexpected(err("broken")) });
    QCOMPARE(failing.all().error().localizedDescription(), QString("broken"));
    Items empty({ std::optional<int>() });
    QVERIFY(empty.all().value().empty());
    QCOMPARE(empty.m_calls, 1u);
    Items two2({ std::optional<int>(1), std::optional<int>(2), std::optional<int>() });
    QCOMPARE(two2.all().value(), (std::vector<int> { 1, 2 }));
}

QTEST_GUILESS_MAIN(tst_Future)
#include "tst_Future.moc"
