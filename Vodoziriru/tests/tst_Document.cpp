/*
 * Checks Document, which holds a value in memory and saves it through an IO pair of read and write
 * functions. Creation reads the stored value or falls back to a default and reports the error;
 * setContent changes the value at once, while saving goes through the document's queue and a
 * throttle. Tests of timing replace the storage with CountingStore and end the throttle's windows
 * by hand, while others use user defaults, files and the key-value store. The last test joins
 * these parts, from project storage to an observer on the main queue.
 */
#include "FlowTestHelpers.h"
#include "Vodoziriru/Extensions/KeyedDecoder.h"
#include "Vodoziriru/Extensions/KeyedEncoder.h"
#include "Vodoziriru/Flow/Document.h"
#include "Vodoziriru/Flow/ProjectID.h"
#include "Vodoziriru/Flow/Storage.h"
#include "TestSupport/FailingSystemCalls.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Vodoziriru;
using namespace Vodoziriru::Flow;
using Platform::DispatchQueue;
using Platform::UserDefaults;

namespace Settings_ns {
// toJson and fromJson stand in the same namespace as the type, so that templates can find them by
// argument-dependent lookup. The default values double as the expected fallback in several tests.
struct Settings
{
    int minutes = 25;
    QString sound = "rain";
    bool operator==(const Settings &) const = default;
};

QJsonValue toJson(const Settings &s)
{
    KeyedEncoder e;
    e.encode(u"sound", s.sound);
    e.encode(u"minutes", s.minutes);
    return std::move(e).object();
}

// Stops at the first failure. When only sound fails, out may already hold the new minutes, so
// callers shouldn't use out after an error.
Result<void> fromJson(const QJsonValue &json, Settings &out)
{
    auto d = keyedDecoder(json);
    if (!d)
        return std::unexpected(d.error());
    if (auto r = d->decode(u"minutes", out.minutes); !r)
        return r;
    return d->decode(u"sound", out.sound);
}
} // namespace Settings_ns
using Settings_ns::Settings;

namespace {
class Sink final : public ErrorFlow
{
public:
    void append(const Error &error) override { seen.add(error.localizedDescription()); }
    // Does nothing, so errors end in seen and are not passed on.
    void forwardErrors(const std::shared_ptr<ErrorFlow> &) override { }
    Recorder<QString> seen;
};

// An IO over a variable that counts its writes.
struct CountingStore
{
    // Guards writes, which the document fills from its queue while the test reads from the main
    // thread.
    std::mutex lock;
    std::vector<int> writes;
    // The reader keeps its own copy of stored, so reads never show what was written; nullopt makes
    // each read fail. The writer captures this, so the store must outlive the document, which is
    // why tests declare it first.
    IO<int> io(std::optional<int> stored)
    {
        return IO<int> {
            [stored]() -> Result<int> {
                if (stored)
                    return *stored;
                return std::unexpected(Error::make(0, "empty"));
            },
            [this](const int &v) -> Result<void> {
                std::lock_guard guard(lock);
                // Recorded before the check for negative values, so refused writes are counted
                // too.
                writes.push_back(v);
                if (v < 0)
                    return std::unexpected(Error::make(0, "refused"));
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

// Waits until the changes made so far have reached the document's throttle: on
// the document's queue each is numbered, then passes the skip of the content
// read at creation, then reaches the throttle, one hand-off after the other.
void reachThrottle(const Document<int> &doc)
{
    // One drain covers only the work queued so far, and that work queues the next hand-off, hence
    // one round for each of the three.
    for (int handOff = 0; handOff < 3; ++handOff)
        drain(doc.pool()->queue());
}

// The exact text that settings are expected to have in storage.
QString prettySorted(const Settings &s)
{
    JsonOutputFormatting f;
    f.prettyPrinted = true;
    f.sortedKeys = true;
    return asJson(s, f).value();
}
} // namespace

class tst_Document : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void missingValueFallsBackToDefault();
    void corruptTextFallsBackToDefault();
    void writesAreThrottled();
    void flushSavesPendingChange();
    void failedWriteReachesPool();
    void objectWillChangePerChange();
    void errorSinkGetsReadFailureOnce();
    void userDefaultsRoundTrip();
    void fileAndTextIO();
    void iCloudIO();
    void settingsRoadEndToEnd();
};

void tst_Document::missingValueFallsBackToDefault()
{
    auto &defaults = UserDefaults::suite("tst.doc.missing");
    auto doc = Document<Settings>::create(
        jsonUserDefaultsIO<Settings>("appConfig", defaults), Settings {}, nullptr, "");
    QCOMPARE(doc->content(), Settings {});
    // The label passed in is empty, so nothing follows the last dot.
    QCOMPARE(doc->pool()->queue()->label(), QString("Flow.Document."));
    QVERIFY(doc->pool()->hasRecentError());
    QCOMPARE(doc->pool()->errorPool()->errors().at(0).localizedDescription(),
        QString("[userDefaults.string(forKey: appConfig] nil for optional value of type <String>"));
    // Lets queued work finish first, so that a default wrongly saved at creation would be seen by
    // the next check.
    drain(doc->pool()->queue());
    QVERIFY(!defaults.contains("appConfig"));
}

void tst_Document::corruptTextFallsBackToDefault()
{
    auto &defaults = UserDefaults::suite("tst.doc.corrupt");
    // The text is valid JSON, but minutes has the wrong type. The fallback differs from Settings
    // {}, which shows that the caller's default is used, and as a whole.
    defaults.setString("appConfig", R"({"minutes": "many"})");
    auto doc
        = Document<Settings>::fromJsonUserDefaultsKey("appConfig", Settings { 5, "x" }, nullptr, defaults);
    QCOMPARE(doc->content(), (Settings { 5, "x" }));
    QCOMPARE(doc->label(), QString("userDefaults.appConfig"));
    QVERIFY(doc->pool()->hasRecentError());
    // Falling back must not overwrite the stored text.
    QCOMPARE(defaults.string("appConfig"), QString(R"({"minutes": "many"})"));
}

void tst_Document::writesAreThrottled()
{
    ManualWindows windows;
    CountingStore store;
    auto doc = Document<int>::create(store.io(0), -1, nullptr, "throttled");
    QCOMPARE(doc->content(), 0);
    // The first change, 1, is written at once and opens a window. 2 and 3 arrive inside it, and
    // only the latest is kept, so ending the window writes 3 and 2 is never saved.
    for (int v : { 1, 2, 3 })
        doc->setContent(v);
    QCOMPARE(doc->content(), 3); // readable at once
    QTRY_COMPARE(store.written(), std::vector<int> { 1 });
    QTRY_COMPARE(windows.open(), 1u);
    QCOMPARE(windows.lastInterval(), std::chrono::microseconds(1000000));
    // Without this wait the window could end before 3 has reached the throttle.
    reachThrottle(*doc);
    windows.endAll();
    QTRY_COMPARE(store.written(), (std::vector<int> { 1, 3 }));
    // Ending windows again with nothing new must not write 3 a second time.
    windows.endAll();
    drain(doc->pool()->queue());
    QCOMPARE(store.written(), (std::vector<int> { 1, 3 }));
}

void tst_Document::flushSavesPendingChange()
{
    ManualWindows windows;
    CountingStore store;
    auto doc = Document<int>::create(store.io(0), 0, nullptr, "flushed");
    // With no change pending, flush succeeds and writes nothing.
    QVERIFY(doc->flush());
    QVERIFY(store.written().empty()); // nothing changed yet
    doc->setContent(1);
    QTRY_COMPARE(store.written(), std::vector<int> { 1 });
    doc->setContent(2);
    doc->setContent(3);
    // flush doesn't wait for the window: it writes the newest value, 3, before it returns, and 2
    // is skipped.
    QVERIFY(doc->flush());
    QCOMPARE(store.written(), (std::vector<int> { 1, 3 }));
    // The throttle's late value is already saved: no second write of it.
    QTRY_COMPARE(windows.open(), 1u);
    reachThrottle(*doc);
    windows.endAll();
    // Ends a window that the late value may have opened in its turn.
    windows.endAll();
    drain(doc->pool()->queue());
    QCOMPARE(store.written(), (std::vector<int> { 1, 3 }));
    QVERIFY(doc->flush());
    QCOMPARE(store.written(), (std::vector<int> { 1, 3 }));
}

void tst_Document::failedWriteReachesPool()
{
    CountingStore store;
    auto doc = Document<int>::create(store.io(0), 0, nullptr, "failing");
    QVERIFY(!doc->pool()->hasRecentError());
    // CountingStore refuses negative values, so this write fails on the queue, after setContent
    // has returned.
    doc->setContent(-5);
    QTRY_VERIFY(doc->pool()->hasRecentError());
    QCOMPARE(doc->pool()->errorPool()->errors().at(0).localizedDescription(), QString("refused"));
    QCOMPARE(doc->content(), -5); // not rolled back
}

void tst_Document::objectWillChangePerChange()
{
    ManualWindows windows;
    CountingStore store;
    auto doc = Document<int>::create(store.io(0), 0, nullptr, "observed");
    QSignalSpy spy(doc.get(), &ObservableObject::objectWillChange);
    std::atomic<int> offMain = 0;
    connect(doc.get(), &ObservableObject::objectWillChange, this, [&] {
        if (!DispatchQueue::isMainThread())
            ++offMain;
    });
    // Both queues are emptied so that a signal caused by creation would have arrived; a successful
    // read must cause none.
    drain(doc->pool()->queue());
    drain(DispatchQueue::main());
    QCOMPARE(spy.count(), 0);
    doc->setContent(1);
    doc->setContent(2);
    // Each change is announced, even though the throttle may merge their writes.
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(offMain.load(), 0);

    // A read failure makes one objectWillChange soon after creation.
    auto failed = Document<int>::create(store.io(std::nullopt), 7, nullptr, "observedFailure");
    // The spy is attached after create has returned and still sees the signal, which therefore has
    // to come later.
    QSignalSpy failures(failed.get(), &ObservableObject::objectWillChange);
    QTRY_COMPARE(failures.count(), 1);
    QCOMPARE(failed->content(), 7);
}

void tst_Document::errorSinkGetsReadFailureOnce()
{
    CountingStore store;
    auto sink = std::make_shared<Sink>();
    auto doc = Document<int>::create(store.io(std::nullopt), 0, sink, "sunk");
    QTRY_COMPARE(sink->seen.values(), std::vector<QString> { "empty" });
    // QTRY_COMPARE stops at the first match, so the main queue is emptied before checking that no
    // second report follows.
    drain(DispatchQueue::main());
    QCOMPARE(sink->seen.size(), 1u);
}

void tst_Document::userDefaultsRoundTrip()
{
    auto &defaults = UserDefaults::suite("tst.doc.roundtrip");
    const auto io = jsonUserDefaultsIO<Settings>("k", defaults);
    const Settings s { 50, "waves" };
    QVERIFY(io.writeContent(s));
    // The settings are stored as readable text, not as a nested object or raw bytes.
    QCOMPARE(defaults.object("k").typeId(), QMetaType::QString);
    QCOMPARE(defaults.string("k"), prettySorted(s));
    QCOMPARE(io.readContent().value(), s);
}

void tst_Document::fileAndTextIO()
{
    QTemporaryDir dir;
    const QUrl json = QUrl::fromLocalFile(dir.filePath("doc.json"));
    const auto io = jsonFileIO<Settings>(json);
    // The file doesn't exist yet, so reading has to fail before the first write.
    QVERIFY(!io.readContent());
    QVERIFY(io.writeContent(Settings { 1, "a" }));
    QCOMPARE(io.readContent().value(), (Settings { 1, "a" }));

    auto doc = Document<Settings>::fromJsonUrl(json, Settings {});
    QCOMPARE(doc->content(), (Settings { 1, "a" }));
    QCOMPARE(doc->label(), "json." + json.toLocalFile());

    const QUrl text = QUrl::fromLocalFile(dir.filePath("notes.txt"));
    auto notes = Document<QString>::fromTextUrl(text, "default");
    QCOMPARE(notes->content(), QString("default"));
    notes->setContent("ünïcode");
    // Saves at once, so the file can be read directly on the next line.
    QVERIFY(notes->flush());
    QCOMPARE(plainText(text).readContent().value(), QString("ünïcode"));
    // Writing doesn't create missing parent folders; it fails.
    QVERIFY(!plainText(QUrl::fromLocalFile(dir.filePath("missing/dir/x.txt"))).writeContent("x"));

    // A write the disk refuses is reported and leaves the old text whole.
    for (const int error : { ENOSPC, EIO }) {
        FailingSystemCalls failing(1, error); // the first write(2)
        QVERIFY(!plainText(text).writeContent("replacement"));
        // Confirms that the injected error was really met and the write didn't fail for some other
        // reason.
        QVERIFY(failing.failed());
    }
    QCOMPARE(plainText(text).readContent().value(), QString("ünïcode"));
    // Only doc.json and notes.txt may remain. Hidden files are counted as well, so a leftover
    // temporary file would show.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void tst_Document::iCloudIO()
{
    QTemporaryDir dir;
    const QString device = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    Platform::UbiquitousKeyValueStore store(dir.path(), device);
    const auto io = jsonICloudIO<Settings>("cloud", store, true);
    const auto missing = io.readContent();
    QCOMPARE(missing.error().localizedDescription(),
        QString("[NSUbiquitousKeyValueStore.string(forKey: cloud] nil for optional value of type <String>"));
    QVERIFY(io.writeContent(Settings { 3, "b" }));
    QCOMPARE(io.readContent().value(), (Settings { 3, "b" }));
    // A second store on the same folder and device sees the value, so it was saved outside the
    // first object's memory.
    Platform::UbiquitousKeyValueStore reread(dir.path(), device);
    QCOMPARE(reread.string("cloud"), prettySorted(Settings { 3, "b" }));
}

void tst_Document::settingsRoadEndToEnd()
{
    ManualWindows windows;
    auto &defaults = UserDefaults::standard();
    // The standard defaults may still hold a value from an earlier run.
    defaults.removeObject("appConfig");
    using SettingsDoc = Document<Settings>;
    const auto make = [&] {
        return ProjectID("someId").storage()->lazyInit<SettingsDoc>(
            "", [&](const ProjectID &, const std::shared_ptr<Pool> &) {
                return SettingsDoc::create(
                    jsonUserDefaultsIO<Settings>("appConfig", defaults), Settings {}, nullptr, "");
            });
    };
    const auto doc = make();
    // The second call gives the same document instead of creating another, so its users share one
    // content.
    QCOMPARE(make(), doc);
    QCOMPARE(doc->content(), Settings {});

    auto watcher = std::make_shared<Recorder<int>>();
    // The observer sees only minutes, only when they differ from the last value, and on the main
    // queue. The current value, 25, arrives without any change being made.
    doc->contentSignal()
        ->map([](const Settings &s) { return s.minutes; })
        ->distinct()
        ->onUpdate(watcher, DispatchQueue::main(), [](Recorder<int> &r, const int &m) {
            QVERIFY(DispatchQueue::isMainThread());
            r.add(m);
        });
    QTRY_COMPARE(watcher->values(), std::vector<int> { 25 });

    doc->setContent(Settings { 25, "fire" }); // same minutes: distinct drops it
    doc->setContent(Settings { 30, "fire" });
    QTRY_COMPARE(watcher->values(), (std::vector<int> { 25, 30 }));
    // The first change is saved at once, but the second stays in the throttle, as its window is
    // never ended here. Only flush brings 30 into the defaults.
    QTRY_COMPARE(defaults.string("appConfig"), prettySorted(Settings { 25, "fire" }));
    QVERIFY(doc->flush());
    QCOMPARE(defaults.string("appConfig"), prettySorted(Settings { 30, "fire" }));
    QCOMPARE(
        jsonUserDefaultsIO<Settings>("appConfig", defaults).readContent().value(), (Settings { 30, "fire" }));
}

QTEST_GUILESS_MAIN(tst_Document)
#include "tst_Document.moc"
