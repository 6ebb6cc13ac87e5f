/*
 * Checks the async helpers around Result: wait turns a finished Result into a future or hands it
 * to a completion, and the observers run a block for success or failure while passing the Result
 * through. The tests pair promises and futures, so a test blocks on a future through ready()
 * before it reads what a worker wrote. Values are taken with get() after that wait, since get()
 * empties a std::future.
 */
#include "Vodoziriru/Extensions/Result+Async.h"

#include <QTest>
#include <QThread>

#include <chrono>
#include <future>
#include <memory>

using Vodoziriru::Error;
using Vodoziriru::Result;
using namespace std::chrono_literals;

namespace {

// Generous: only a broken implementation ever waits this long.
constexpr auto kPatience = 30s;

// Leaves the future unconsumed, so the caller can still call get(). A timeout gives false, and so
// does a deferred future, because wait_for then returns at once with another status.
template <class T>
bool ready(std::future<T> &future)
{
    return future.wait_for(kPatience) == std::future_status::ready;
}

} // namespace

class tst_ResultAsync : public QObject
{
    Q_OBJECT
private slots:
    void waitHandsTheSameResultBack();
    void waitWithCompletionRunsOffTheCallingThread();
    void asyncObserversRunOnAWorker();
    void asyncObserverAwaitsABlockThatGivesAFuture();
    void moveOnlyValues();
};

void tst_ResultAsync::waitHandsTheSameResultBack()
{
    auto good = Vodoziriru::wait(Result<QString>(QString("v")));
    auto bad = Vodoziriru::wait(Result<QString>(Vodoziriru::wtf("e", 4)));
    QVERIFY(ready(good));
    QVERIFY(ready(bad));
    QCOMPARE(good.get().value(), QString("v"));
    QCOMPARE(bad.get().error(), Vodoziriru::WTF("e", 4));
}

void tst_ResultAsync::waitWithCompletionRunsOffTheCallingThread()
{
    std::promise<std::pair<QThread *, Result<int>>> seen;
    auto future = seen.get_future();
    // The completion borrows the local promise by reference. Waiting on its future below keeps the
    // promise in scope until the completion has delivered.
    Vodoziriru::wait(Result<int>(7), [&seen](Result<int> r) {
        seen.set_value({ QThread::currentThread(), std::move(r) });
    });
    QVERIFY(ready(future));
    const auto [thread, result] = future.get();
    QVERIFY(thread != QThread::currentThread());
    QCOMPARE(result.value(), 7);
}

void tst_ResultAsync::asyncObserversRunOnAWorker()
{
    QThread *const caller = QThread::currentThread();
    std::atomic<int> successCalls = 0;
    std::atomic<int> failureCalls = 0;
    std::atomic<bool> onCaller = false;
    auto onSuccess = [&](int v) {
        // Adding the payload instead of one makes the final sum check both things: 5 means one
        // call with 5, while a second call would give 10.
        successCalls += v;
        onCaller = onCaller || QThread::currentThread() == caller;
    };
    auto onFailure = [&](const Error &e) {
        failureCalls += int(e.code());
        onCaller = onCaller || QThread::currentThread() == caller;
    };

    auto a = Vodoziriru::onSuccessAsync(Result<int>(5), onSuccess);
    // The mismatched pairs, b and d, must leave their observer uncalled and still hand the Result
    // back.
    auto b = Vodoziriru::onSuccessAsync(Result<int>(Vodoziriru::wtf("x", 3)), onSuccess);
    auto c = Vodoziriru::onFailureAsync(Result<int>(Vodoziriru::wtf("x", 3)), onFailure);
    auto d = Vodoziriru::onFailureAsync(Result<int>(5), onFailure);
    QVERIFY(ready(a) && ready(b) && ready(c) && ready(d));
    QCOMPARE(a.get().value(), 5);
    QCOMPARE(b.get().error().code(), 3);
    QCOMPARE(c.get().error().code(), 3);
    QCOMPARE(d.get().value(), 5);
    // Had onSuccess run for b, or onFailure for d, the sums would differ from 5 and 3.
    QCOMPARE(successCalls.load(), 5);
    QCOMPARE(failureCalls.load(), 3);
    QVERIFY(!onCaller);
}

void tst_ResultAsync::asyncObserverAwaitsABlockThatGivesAFuture()
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    auto startedFuture = started.get_future();
    auto block = [&](int) {
        // A second set_value on the same promise would throw, so the block has to run at most
        // once.
        started.set_value();
        return released;
    };
    auto observed = Vodoziriru::onSuccessAsync(Result<int>(1), block);
    // Waiting for the block to start first means the pending state checked next comes from the
    // unreleased inner future, not from a worker that has yet to run.
    QVERIFY(ready(startedFuture));
    // A zero timeout merely polls: the block has been entered, but the future it gives is
    // unfulfilled until release.set_value().
    QCOMPARE(observed.wait_for(0s), std::future_status::timeout);
    release.set_value();
    QVERIFY(ready(observed));
    QCOMPARE(observed.get().value(), 1);
}

void tst_ResultAsync::moveOnlyValues()
{
    // std::unique_ptr cannot be copied, so this compiles only if the Result is moved all the way
    // through to get().
    auto waited = Vodoziriru::wait(Result<std::unique_ptr<int>>(std::make_unique<int>(9)));
    QVERIFY(ready(waited));
    QCOMPARE(*waited.get().value(), 9);
}

QTEST_GUILESS_MAIN(tst_ResultAsync)
#include "tst_ResultAsync.moc"
