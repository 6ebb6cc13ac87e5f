/*
 * Checks the locking wrappers: LockedVar around a vector, map, set or plain value, Locked with a
 * chosen lock type, and the member-pointer access that Model inherits from ThreadSafeAccessClass.
 * The tests build their own local objects and share no state. Most of them run on one thread and
 * check what a read or write yields, while concurrentAccess sets four threads on one counter. The
 * last test checks the name Thread reports on the main thread, on a queue and on a bare thread.
 */
#include "Vodoziriru/Locks/Locked.h"
#include "Vodoziriru/Locks/LockedVar.h"
#include "Vodoziriru/Locks/ThreadSafeAccessClass.h"
#include "Vodoziriru/Locks/Thread+.h"
#include "Platform/DispatchQueue.h"
#include "Vodoziriru/Extensions/Error.h"

#include <QTest>

#include <map>
#include <set>
#include <thread>
#include <vector>

using namespace Vodoziriru;

namespace {

// One of the two shapes that cache() is tested with: dic holds the values found so far and getter
// makes a missing one. This getter returns V directly, so it cannot report a failure.
template <class K, class V> struct LazyMap
{
    std::map<K, V> dic;
    std::function<V(const K &)> getter;
};

struct Model : ThreadSafeAccessClass<Model>
{
    // Const, yet it hands out a mutable lock: constness does not reach through the shared_ptr, so
    // code that only reads the model can lock too.
    UnfairLock &locker() const { return *m_lock; }
    int count = 0;
    QString name;
    struct Inner
    {
        int depth = 0;
    } inner;
    LazyMap<int, QString> names;
    struct
    {
        std::map<int, int> dic;
        // Returns a Result, unlike the getter in LazyMap, so a lookup can fail.
        std::function<Result<int>(const int &)> getter;
    } squares;
    std::shared_ptr<UnfairLock> m_lock = std::make_shared<UnfairLock>();
};

} // namespace

class tst_LockedVar : public QObject
{
    Q_OBJECT
private slots:
    void arrayPositions();
    void dictionaryEntries();
    void setMembers();
    void copiesShareTheLockNotTheValue();
    void operators();
    void concurrentAccess();
    void recursiveLockedReenters();
    void memberAccess();
    void cacheStoresOnlySuccesses();
    void dbgNameNamesTheQueue();
};

void tst_LockedVar::arrayPositions()
{
    LockedVar<std::vector<int>> empty;
    // Position 0 does not exist in an empty vector: the read gives no value and the write is
    // dropped without growing the vector.
    QVERIFY(!empty[0].value());
    empty[0] = 5;
    QVERIFY(empty.read().empty());

    LockedVar<std::vector<int>> v({ 1, 2, 3 });
    QCOMPARE(v[1].value(), 2);
    QVERIFY(!v[-1].value());
    QVERIFY(!v[3].value());
    // Assigning nullopt leaves the element at 1 as it is, the 9 for position 3 is ignored rather
    // than appended, and 7 replaces the last element. So { 1, 2, 3 } becomes { 1, 2, 7 }.
    v[1] = std::nullopt;
    v[3] = 9;
    v[2] = 7;
    QCOMPARE(v.read(), (std::vector<int> { 1, 2, 7 }));
}

void tst_LockedVar::dictionaryEntries()
{
    LockedVar<std::map<QString, int>> d;
    d["a"] = 1;
    QVERIFY(d.contains("a"));
    QCOMPARE(d["a"].value(), 1);
    // For a map, nullopt removes the key, whereas for a vector it changes nothing.
    d["a"] = std::nullopt;
    QVERIFY(!d.contains("a"));

    int calls = 0;
    const auto make = [&](const QString &) { return ++calls * 10; };
    // The first call makes 10 and stores it, the second finds it without calling make. "c" is a
    // new key, so make runs a second time and returns 20.
    QCOMPARE(d.item("b", make), 10);
    QCOMPARE(d.item("b", make), 10);
    QCOMPARE(d.factory("c", make), 20);
    QCOMPARE(calls, 2);
}

void tst_LockedVar::setMembers()
{
    LockedVar<std::set<int>> s;
    QVERIFY(s.insert(4).inserted);
    // A duplicate insert reports false and hands back the member already in the set.
    const auto again = s.insert(4);
    QVERIFY(!again.inserted);
    QCOMPARE(again.memberAfterInsert, 4);
    QVERIFY(s.contains(4));
    QCOMPARE(s.remove(4), std::optional<int>(4));
    QCOMPARE(s.remove(4), std::nullopt);
}

void tst_LockedVar::copiesShareTheLockNotTheValue()
{
    LockedVar<int> a(1);
    LockedVar<int> b = a;
    // The copy has a value of its own, so a keeps 1, but both wrappers still go through one lock.
    b.write(2);
    QCOMPARE(a.read(), 1);
    QCOMPARE(b.read(), 2);
    QCOMPARE(a.locker(), b.locker());
}

void tst_LockedVar::operators()
{
    LockedVar<QString> v(QStringLiteral("x"));
    QCOMPARE(*v, QString("x"));
    // Here *= assigns instead of multiplying: it stores a plain value in the wrapper or, with the
    // wrapper on the right, copies the wrapped value out.
    v *= QStringLiteral("y");
    QString out;
    out *= v;
    QCOMPARE(out, QString("y"));
    QCOMPARE(v.read([](const QString &s) { return s.size(); }), 1);
    v.access([](QString &s) { s += "z"; });
    QCOMPARE(v.wrapped(), QString("yz"));
}

void tst_LockedVar::concurrentAccess()
{
    LockedVar<int> counter(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // An increment reads and then writes, so both halves must sit in one access() call;
            // split in two, threads could overwrite each other's counts. Four threads of 10000
            // steps give exactly 40000.
            for (int i = 0; i < 10000; ++i)
                counter.access([](int &c) { ++c; });
        });
    for (auto &t : threads)
        t.join();
    QCOMPARE(*counter, 40000);
}

void tst_LockedVar::recursiveLockedReenters()
{
    Locked<int> value(3, LockType::recursive);
    // wrappedValue() is called while this thread already holds the lock, which is why the value is
    // built with a recursive one.
    const int seen = value.lock().locked([&] { return value.wrappedValue(); });
    QCOMPARE(seen, 3);
    value.setWrappedValue(4);
    QCOMPARE(value.projectedValue(), 4);

    Locked<int> unfair(1, LockType::unfair);
    QVERIFY(dynamic_cast<UnfairLock *>(&unfair.lock()));
}

void tst_LockedVar::memberAccess()
{
    Model m;
    m.write(&Model::count, [](int &c) { c = 5; });
    QCOMPARE(m.read(&Model::count), 5);
    // The block's result is stored back into the member, so 5 becomes 10.
    m.map(&Model::count, [](int c) { return c * 2; });
    QCOMPARE(m.read(&Model::count), 10);
    m.inner.depth = 3;
    QCOMPARE(m.read(&Model::inner, &Model::Inner::depth), 3);
    // The block runs after the lock is released, so it may read again.
    const int both = m.read(&Model::count, [&](int c) { return c + m.read(&Model::count); });
    QCOMPARE(both, 20);
}

void tst_LockedVar::cacheStoresOnlySuccesses()
{
    Model m;
    int plainCalls = 0;
    m.names.getter = [&](const int &k) {
        ++plainCalls;
        return QString::number(k);
    };
    QCOMPARE(m.cache(&Model::names, 7), QString("7"));
    QCOMPARE(m.cache(&Model::names, 7), QString("7"));
    QCOMPARE(plainCalls, 1);

    int calls = 0;
    bool fail = true;
    m.squares.getter = [&](const int &k) -> Result<int> {
        ++calls;
        if (fail)
            return std::unexpected(Error::make(0, "no"));
        return k * k;
    };
    const auto first = m.cache(&Model::squares, 3);
    QVERIFY(!first);
    QCOMPARE(first.error().localizedDescription(), QString("no"));
    QVERIFY(m.squares.dic.empty());
    // The failure was not stored, so the next lookup of 3 asks the getter again and gets 9, and
    // the one after that is served from the store. One failed and one successful call make 2.
    fail = false;
    QCOMPARE(m.cache(&Model::squares, 3).value(), 9);
    QCOMPARE(m.cache(&Model::squares, 3).value(), 9);
    QCOMPARE(calls, 2);
}

void tst_LockedVar::dbgNameNamesTheQueue()
{
    QCOMPARE(Thread::dbgName(), QString("main"));
    QString seen;
    const auto queue = Platform::DispatchQueue::makeSerial("tst.locks.named");
    QVERIFY(queue->sync([&] { seen = Thread::dbgName(); }));
    QCOMPARE(seen, QString("tst.locks.named"));
    // A bare thread has no queue to be named after, so the name falls back to a generated form, of
    // which only the fixed start can be compared.
    std::thread plain([&] { seen = Thread::dbgName(); });
    plain.join();
    QVERIFY(seen.startsWith("<Thread 0x"));
}

QTEST_GUILESS_MAIN(tst_LockedVar)
#include "tst_LockedVar.moc"
