/*
 * Checks how the settings record is loaded from user defaults and saved there. An unreadable
 * stored value gives the default record and is copied under a second key, so the first save cannot
 * destroy it; reading alone never changes the stored record. Most tests use a suite of their own
 * through documentOver(), while the last two work on the shared document in the standard defaults.
 * Changes reach the defaults when flushed, so the tests flush before they inspect them.
 */
#include "Tavelune/Timer/ConfigFile.h"

#include "Vodoziriru/Flow/IOMakers.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>

#include <thread>

using namespace Tavelune;
using Vodoziriru::Flow::Document;

namespace {

// A document over its own user-defaults suite, made the way the shared one is.
std::shared_ptr<Document<ConfigFile>> documentOver(Platform::UserDefaults &defaults)
{
    // The same defaults are passed twice: once as the place the record lives and once as the place
    // the corrupt copy goes.
    auto io = ConfigFile::readKeepingCorruptCopy(
        Vodoziriru::Flow::jsonUserDefaultsIO<ConfigFile>(ConfigFile::defaultsKey(), defaults), defaults);
    return Document<ConfigFile>::create(std::move(io), ConfigFile(), nullptr, QString());
}

} // namespace

class tst_ConfigFileStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void storedTextOnFirstRead_data();
    void storedTextOnFirstRead();
    void recordWrittenInAsAnObjectIsKeptInTheFile();
    void sharedDocument();
    void fieldWritesFromTwoThreadsAllSurvive();
};

void tst_ConfigFileStore::initTestCase()
{
    // Moves the standard paths to test locations, away from the user's own settings, so it has to
    // run before any defaults are opened.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ConfigFileStore::storedTextOnFirstRead_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("readsBack");
    QTest::addColumn<QVariant>("copy");
    QTest::newRow("no record") << QVariant() << false << QVariant();
    // An unreadable value is expected back unchanged as the copy, in its original type; the rows
    // with an object and a list ask the same.
    QTest::newRow("not JSON") << QVariant("{oops") << false << QVariant("{oops");
    QTest::newRow("wrong kind in a field")
        << QVariant(R"({"firstRun":"no"})") << false << QVariant(R"({"firstRun":"no"})");
    QTest::newRow("empty") << QVariant("") << false << QVariant();
    // An unknown page is not corruption: the record is read with the default page and no copy is
    // made.
    QTest::newRow("unknown page") << QVariant(R"({"bottomPanelPage":"x","timerDurationWork":40})") << true
                                  << QVariant();
    // The record written into the defaults file as an object, not as its text.
    const QVariantMap object { { "timerDurationWork", 50 } };
    QTest::newRow("an object, not a text") << QVariant(object) << false << QVariant(object);
    QTest::newRow("a list, not a text")
        << QVariant(QVariantList { 1 }) << false << QVariant(QVariantList { 1 });
}

void tst_ConfigFileStore::storedTextOnFirstRead()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, readsBack);
    QFETCH(QVariant, copy);
    // Each row gets a suite named after it, so no row sees another's record or copy.
    Platform::UserDefaults &defaults = Platform::UserDefaults::suite(QTest::currentDataTag());
    defaults.set(ConfigFile::defaultsKey(), stored);

    auto document = documentOver(defaults);
    // This first read has to come before the checks on the copy, because reading is what makes it.
    const ConfigFile content = document->content();
    if (readsBack) {
        QCOMPARE(content.timerDurationWork, 40);
        QCOMPARE(toString(content.bottomPanelPage), "lofi");
    } else {
        QCOMPARE(content, ConfigFile());
    }
    QCOMPARE(defaults.object(ConfigFile::corruptCopyKey()), copy);
    QCOMPARE(defaults.object(ConfigFile::defaultsKey()), stored); // nothing written before a change

    ConfigFile changed = content;
    // 9 differs from the default break of 5, so there is a real change to save.
    changed.timerDurationBreak = 9;
    document->setContent(changed);
    QVERIFY(document->flush());
    const auto text = defaults.string(ConfigFile::defaultsKey());
    QVERIFY(text);
    QCOMPARE(Vodoziriru::decodeJson<ConfigFile>(text->toUtf8()).value(), changed);
    QCOMPARE(defaults.object(ConfigFile::corruptCopyKey()), copy); // the copy stays
}

// A hand edit of the defaults file that gives the record as an object: the
// first save replaces it, and the file keeps it under the copy's key.
void tst_ConfigFileStore::recordWrittenInAsAnObjectIsKeptInTheFile()
{
    // The folder and file name must be those the suite "hand-edited" reads, and the file must be
    // complete before that suite is opened below.
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tavelune";
    QVERIFY(QDir().mkpath(folder));
    QFile file(folder + "/hand-edited.json");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"appConfig": {"timerDurationWork": 50}})");
    file.close();
    Platform::UserDefaults &defaults = Platform::UserDefaults::suite("hand-edited");

    auto document = documentOver(defaults);
    QCOMPARE(document->content(), ConfigFile());
    ConfigFile changed = document->content();
    changed.timerDurationBreak = 9;
    document->setContent(changed);
    QVERIFY(document->flush());
    // Flushing hands the record to the defaults; this brings it to the file, which is read back
    // next.
    QVERIFY(defaults.synchronize());

    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(
        stored.value(ConfigFile::corruptCopyKey()).toObject(), QJsonObject({ { "timerDurationWork", 50 } }));
    QVERIFY(stored.value(ConfigFile::defaultsKey()).isString());
}

void tst_ConfigFileStore::sharedDocument()
{
    Platform::UserDefaults &standard = Platform::UserDefaults::standard();
    // Needs defaults without a record, so this test has to run before the one with threads, which
    // changes the same document. Qt Test runs the slots in the order they are declared.
    QVERIFY(!standard.contains(ConfigFile::defaultsKey()));
    QCOMPARE(ConfigFile::stored(), ConfigFile());
    QCOMPARE(ConfigFile::document(), ConfigFile::document());
    QVERIFY(!standard.contains(ConfigFile::defaultsKey()));

    ConfigFile::setField(&ConfigFile::timerDurationWork, 50);
    ConfigFile::setField(&ConfigFile::wndPinnedOnTop, true);
    QCOMPARE(ConfigFile::stored().timerDurationWork, 50);
    QVERIFY(ConfigFile::stored().wndPinnedOnTop);
    ConfigFile::flushStored(); // what quitting does: no waiting for the throttle

    const QString text = standard.string(ConfigFile::defaultsKey()).value_or(QString());
    QVERIFY(text.startsWith("{\n  \"analyticsEnabled\" : true,\n  \"appIconLocation\" : 2,"));
    QVERIFY(!text.contains("currentProjectId"));
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    QCOMPARE(json.size(), 32);
    QCOMPARE(json.value("timerDurationWork").toInt(), 50);
    QCOMPARE(json.value("wndPinnedOnTop").toBool(), true);
    QStringList keys;
    // Only top-level keys start after exactly two spaces; deeper lines have a space where the
    // quote would be. The name runs from index 3 to the next quote: in a line for firstRun that
    // quote is at 11, giving 8 characters.
    for (auto line : QStringView(text).split(u'\n')) {
        if (line.startsWith(u"  \""))
            keys << line.mid(3, line.indexOf(u'"', 3) - 3).toString();
    }
    QStringList sorted = keys;
    sorted.sort();
    QCOMPARE(keys, sorted);
}

void tst_ConfigFileStore::fieldWritesFromTwoThreadsAllSurvive()
{
    // Earlier tests share this document, so the counts are measured from its present state and not
    // from the defaults.
    const ConfigFile before = ConfigFile::stored();
    constexpr int rounds = 300;
    // The threads raise different fields of one record. If modifyStored did not read, change and
    // write in one step, one thread would put back a stale value of the other's field and the sums
    // would fall short. From the defaults, 40 must end at 340 and 5 at 305.
    std::thread a([] {
        for (int i = 0; i < rounds; ++i)
            ConfigFile::modifyStored([](ConfigFile &c) { ++c.binauralBeatHz; });
    });
    std::thread b([] {
        for (int i = 0; i < rounds; ++i)
            ConfigFile::modifyStored([](ConfigFile &c) { ++c.timerDurationBreak; });
    });
    // Both threads must be joined before the results are read; destroying a thread that is still
    // joinable would also end the program.
    a.join();
    b.join();
    QCOMPARE(ConfigFile::stored().binauralBeatHz, before.binauralBeatHz + rounds);
    QCOMPARE(ConfigFile::stored().timerDurationBreak, before.timerDurationBreak + rounds);
}

QTEST_GUILESS_MAIN(tst_ConfigFileStore)
#include "tst_ConfigFileStore.moc"
