#include "Tavelune/Timer/ConfigFile.h"

#include "Vodoziriru/Flow/IOMakers.h"

#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

#include <thread>

using namespace Tavelune;
using Vodoziriru::Flow::Document;

namespace {

// A document over its own user-defaults suite, made the way the shared one is.
std::shared_ptr<Document<ConfigFile>> documentOver(Platform::UserDefaults &defaults)
{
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
    void sharedDocument();
    void fieldWritesFromTwoThreadsAllSurvive();
};

void tst_ConfigFileStore::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_ConfigFileStore::storedTextOnFirstRead_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("readsBack");
    QTest::addColumn<std::optional<QString>>("copy");
    QTest::newRow("no record") << std::optional<QString>() << false << std::optional<QString>();
    QTest::newRow("not JSON") << std::optional<QString>("{oops") << false << std::optional<QString>("{oops");
    QTest::newRow("wrong kind in a field") << std::optional<QString>(R"({"firstRun":"no"})") << false
                                           << std::optional<QString>(R"({"firstRun":"no"})");
    QTest::newRow("empty") << std::optional<QString>("") << false << std::optional<QString>();
    QTest::newRow("unknown page") << std::optional<QString>(
        R"({"bottomPanelPage":"x","timerDurationWork":40})")
                                  << true << std::optional<QString>();
}

void tst_ConfigFileStore::storedTextOnFirstRead()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, readsBack);
    QFETCH(std::optional<QString>, copy);
    Platform::UserDefaults &defaults = Platform::UserDefaults::suite(QTest::currentDataTag());
    if (stored)
        defaults.setString(ConfigFile::defaultsKey(), *stored);

    auto document = documentOver(defaults);
    const ConfigFile content = document->content();
    if (readsBack) {
        QCOMPARE(content.timerDurationWork, 40);
        QCOMPARE(toString(content.bottomPanelPage), "lofi");
    } else {
        QCOMPARE(content, ConfigFile());
    }
    QCOMPARE(defaults.string(ConfigFile::corruptCopyKey()), copy);
    QCOMPARE(defaults.string(ConfigFile::defaultsKey()), stored); // nothing written before a change

    ConfigFile changed = content;
    changed.timerDurationBreak = 9;
    document->setContent(changed);
    QVERIFY(document->flush());
    const auto text = defaults.string(ConfigFile::defaultsKey());
    QVERIFY(text);
    QCOMPARE(Vodoziriru::decodeJson<ConfigFile>(text->toUtf8()).value(), changed);
    QCOMPARE(defaults.string(ConfigFile::corruptCopyKey()), copy); // the copy stays
}

void tst_ConfigFileStore::sharedDocument()
{
    Platform::UserDefaults &standard = Platform::UserDefaults::standard();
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
    const ConfigFile before = ConfigFile::stored();
    constexpr int rounds = 300;
    std::thread a([] {
        for (int i = 0; i < rounds; ++i)
            ConfigFile::modifyStored([](ConfigFile &c) { ++c.binauralBeatHz; });
    });
    std::thread b([] {
        for (int i = 0; i < rounds; ++i)
            ConfigFile::modifyStored([](ConfigFile &c) { ++c.timerDurationBreak; });
    });
    a.join();
    b.join();
    QCOMPARE(ConfigFile::stored().binauralBeatHz, before.binauralBeatHz + rounds);
    QCOMPARE(ConfigFile::stored().timerDurationBreak, before.timerDurationBreak + rounds);
}

QTEST_GUILESS_MAIN(tst_ConfigFileStore)
#include "tst_ConfigFileStore.moc"
