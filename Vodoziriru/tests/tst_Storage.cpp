/*
 * Checks that project identifiers drop one trailing slash, that equal identifiers share one
 * storage, and that a storage builds an object on first request and hands the same pointer out
 * afterwards. The lazy-init tests build their own local storage and pass factories whose side
 * effects show whether they ran. The project tests go through the identifier instead, so they
 * touch storages that outlive a single call, and they use separate identifier names to stay apart.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Extensions/JsonConversions.h"
#include "Vodoziriru/Flow/PoolID.h"
#include "Vodoziriru/Flow/ProjectID.h"
#include "Vodoziriru/Flow/Storage.h"

#include <QTest>

#include <thread>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;

namespace {
// Its number comes from the factory, so a test can tell which factory call built the object.
struct Thing
{
    int made;
};
struct Other
{
    std::shared_ptr<Thing> inner;
};
} // namespace

class tst_Storage : public QObject
{
    Q_OBJECT
private slots:
    void pathNormalization_data();
    void pathNormalization();
    void storagePerProject();
    void lazyInitPerTypeAndIdentifier();
    void nestedLazyInit();
    void racingCallersMakeOneObject();
    void sendErrorMakesStorage();
    void identifiersCodeAsJson();
};

void tst_Storage::pathNormalization_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("plain") << "someId"
                           << "someId";
    QTest::newRow("one slash") << "someId/"
                               << "someId";
    // Only one slash is removed per construction, so "someId//" keeps its first one.
    QTest::newRow("two slashes") << "someId//"
                                 << "someId/";
    // Normalizing has no special case for the root: "/" becomes an empty path.
    QTest::newRow("lone slash") << "/"
                                << "";
}

void tst_Storage::pathNormalization()
{
    QFETCH(QString, path);
    QFETCH(QString, normalized);
    QCOMPARE(ProjectID(path).path, normalized);
}

void tst_Storage::storagePerProject()
{
    const auto storage = ProjectID("tst.someId").storage();
    // Shared pointers compare by address, so this proves both spellings reach one object, not two
    // equal ones.
    QCOMPARE(storage, ProjectID("tst.someId/").storage());
    QVERIFY(storage != ProjectID("tst.otherId").storage());
    QCOMPARE(storage->id(), ProjectID("tst.someId"));
    QCOMPARE(storage->pool()->queue()->label(), QString("Flow.ProjectID.tst.someId"));
    QCOMPARE(ProjectID::fromUrl(QUrl::fromLocalFile("/tmp/p/")).path, QString("/tmp/p"));
}

void tst_Storage::lazyInitPerTypeAndIdentifier()
{
    Storage<ProjectID> storage(ProjectID("local"), Pool::create(Platform::DispatchQueue::global()));
    int calls = 0;
    const auto make = [&](const ProjectID &, const std::shared_ptr<Pool> &) {
        // Pre-increment numbers the objects from 1 and leaves the count of factory runs in calls.
        return std::make_shared<Thing>(Thing { ++calls });
    };
    const auto a = storage.lazyInit<Thing>("", make);
    QCOMPARE(storage.lazyInit<Thing>("", make), a);
    QCOMPARE(calls, 1);
    const auto b = storage.lazyInit<Thing>("b", make);
    QVERIFY(a != b);
    // The type is part of the key: the same "" identifier gives a new slot for Other and leaves
    // the Thing stored there untouched.
    const auto other = storage.lazyInit<Other>(
        "", [](const ProjectID &, const std::shared_ptr<Pool> &) { return std::make_shared<Other>(); });
    QVERIFY(other);
    QCOMPARE(storage.lazyInit<Thing>("", make), a);
    storage.remove<Thing>("");
    // Run 1 made "", run 2 made "b", and the lookups in between hit stored objects, so the rebuild
    // after removal is run 3.
    QCOMPARE(storage.lazyInit<Thing>("", make)->made, 3);
}

void tst_Storage::nestedLazyInit()
{
    Storage<ProjectID> storage(ProjectID("nested"), Pool::create(Platform::DispatchQueue::global()));
    // The factory calls back into the storage that is running it. A plain non-recursive lock held
    // across the factory would hang here.
    const auto outer = storage.lazyInit<Other>("", [&](const ProjectID &, const std::shared_ptr<Pool> &) {
        auto o = std::make_shared<Other>();
        o->inner = storage.lazyInit<Thing>("", [](const ProjectID &, const std::shared_ptr<Pool> &) {
            return std::make_shared<Thing>(Thing { 1 });
        });
        return o;
    });
    // This factory would build a different object, so equal pointers show that the Thing made
    // inside the outer factory was stored.
    QCOMPARE(outer->inner, storage.lazyInit<Thing>("", [](const ProjectID &, const std::shared_ptr<Pool> &) {
        return std::make_shared<Thing>(Thing { 2 });
    }));
}

void tst_Storage::racingCallersMakeOneObject()
{
    Storage<ProjectID> storage(ProjectID("race"), Pool::create(Platform::DispatchQueue::global()));
    std::atomic<int> calls = 0;
    std::atomic<bool> go = false;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // reallocates under them.
    std::vector<std::shared_ptr<Thing>> seen(8);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            // Holds the threads back until they all exist, so their calls overlap instead of
            // running one after another.
            while (!go)
                std::this_thread::yield();
            seen[i] = storage.lazyInit<Thing>("", [&](const ProjectID &, const std::shared_ptr<Pool> &) {
                ++calls;
                std::this_thread::sleep_for(std::chrono::milliseconds(5)); // widen the race
                return std::make_shared<Thing>(Thing { 1 });
            });
        });
    go = true;
    // Joining comes before the checks: it makes the writes to seen visible here, and a failed
    // QCOMPARE returns early, which would destroy threads that are still joinable.
    for (auto &t : threads)
        t.join();
    QCOMPARE(calls.load(), 1);
    for (const auto &s : seen)
        QCOMPARE(s, seen[0]);
}

void tst_Storage::sendErrorMakesStorage()
{
    const ProjectID fresh("tst.fresh");
    // Sent before this test asks for a storage or pool, so sending has to work on an identifier
    // that has not been used here yet.
    fresh.send(Error::make(0, "oops"));
    QVERIFY(fresh.pool()->hasRecentError());
    QCOMPARE(fresh.storage()->pool()->errorPool()->errors().at(0).localizedDescription(), QString("oops"));
}

void tst_Storage::identifiersCodeAsJson()
{
    QCOMPARE(asJson(ProjectID("a/")).value(), QString(R"({"path":"a"})"));
    // Decoding normalizes as the constructor does, so "b/" read from JSON equals ProjectID("b").
    QCOMPARE(decodeFromJson<ProjectID>(R"({"path":"b/"})").value(), ProjectID("b"));
    QCOMPARE(asJson(PoolID { "x" }).value(), QString(R"({"id":"x"})"));
    QCOMPARE(decodeFromJson<PoolID>(R"({"id":"y"})").value(), PoolID { "y" });
    // A missing "id" key fails the decoding instead of giving an empty identifier.
    QVERIFY(!decodeFromJson<PoolID>(R"({"name":"y"})"));
}

QTEST_GUILESS_MAIN(tst_Storage)
#include "tst_Storage.moc"
