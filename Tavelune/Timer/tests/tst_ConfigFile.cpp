/*
 * Pins how the settings record is read from JSON and written back. Input goes through decode(),
 * and the decoded record is compared either directly or through the fields that encoded() gives.
 * Missing, null, unknown and out-of-range values fall back to defaults, while a value of the wrong
 * JSON kind fails the whole record except in a few tolerant fields. The tile and legacy lists drop
 * unusable entries one by one instead of failing.
 */
#include "Tavelune/Timer/ConfigFile.h"
#include "Tavelune/Stats/Lenient.h"

#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/JsonCodingError.h"

#include <QJsonDocument>
#include <QTest>

using namespace Tavelune;

namespace {

// Returns the Result unopened, so a test can check for failure before it touches the record.
Vodoziriru::Result<ConfigFile> decode(const QByteArray &json)
{
    return Vodoziriru::decodeJson<ConfigFile>(json);
}

QJsonObject encoded(const ConfigFile &config)
{
    return Tavelune::toJson(config).toObject();
}

} // namespace

class tst_ConfigFile : public QObject
{
    Q_OBJECT
private slots:
    void emptyObjectIsTheDefaultRecord();
    void lenientFields_data();
    void lenientFields();
    void tilesAreCompletedToTheCatalogue();
    void completeList();
    void legacyListDropsBadEntries();
    void lenientElement();
    void encodesEveryFieldAndRoundTrips();
};

void tst_ConfigFile::emptyObjectIsTheDefaultRecord()
{
    const auto decoded = decode("{}");
    QVERIFY(decoded);
    const ConfigFile &c = *decoded;
    QCOMPARE(c, ConfigFile());
    // The comparison above would still hold if a default were changed on both sides; these literal
    // values fix the defaults themselves.
    QCOMPARE(c.timerDurationWork, 25);
    QCOMPARE(c.timerDurationBreak, 5);
    QCOMPARE(c.soundEndVolume, 0.45f);
    QCOMPARE(c.soundBtnPressVolume, 0.2f);
    QCOMPARE(c.soundEnd, TimeEndSound::sound5);
    QCOMPARE(c.soundTick, TickSound::tick1);
    QVERIFY(c.firstRun);
    QVERIFY(!c.hidePanelOnTimerStart && !c.audioFollowsTimer);
    QCOMPARE(toString(c.bottomPanelPage), "lofi");
    QVERIFY(c.restoreTimerAfterQuit && c.analyticsEnabled && c.proPreventSleep && c.proDynamicIconMenubar
        && c.soundOnBtnPress && c.murmlDisabledOnBreak);
    QCOMPARE(c.proMurmelConfigs, MurmelCnfg::completeList({}));
    QCOMPARE(c.binauralBeatHz, 40);
    QCOMPARE(c.appIconLocation, AppIconLocation::trayAndDock);
    QCOMPARE(toString(c.appTheme), "system");
    QCOMPARE(c.freeFlowChipSlot, "last");
    QVERIFY(!c.currentProjectId);
    QVERIFY(c.murmelRecentSet.empty() && c.stats.empty());
}

void tst_ConfigFile::lenientFields_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<QJsonObject>("expected"); // fields of the decoded record, as it encodes them

    // A missing flag takes its default from firstRun: with firstRun false both flags become true,
    // whereas the empty object, which counts as a first run, leaves them false.
    QTest::newRow("older record after first run")
        << QByteArray(R"({"firstRun":false})") << true
        << QJsonObject { { "hidePanelOnTimerStart", true }, { "audioFollowsTimer", true } };
    QTest::newRow("stored flag beats the first-run default")
        << QByteArray(R"({"firstRun":false,"audioFollowsTimer":false})") << true
        << QJsonObject { { "hidePanelOnTimerStart", true }, { "audioFollowsTimer", false } };
    // A wrong kind is tolerated for this field, and the rest of the record is still read: the
    // duration of 30 survives.
    QTest::newRow("page of the wrong kind")
        << QByteArray(R"({"bottomPanelPage":3,"timerDurationWork":30})") << true
        << QJsonObject { { "bottomPanelPage", "lofi" }, { "timerDurationWork", 30 } };
    QTest::newRow("unknown page") << QByteArray(R"({"bottomPanelPage":"bogus"})") << true
                                  << QJsonObject { { "bottomPanelPage", "lofi" } };
    QTest::newRow("known page") << QByteArray(R"({"bottomPanelPage":"stats"})") << true
                                << QJsonObject { { "bottomPanelPage", "stats" } };
    QTest::newRow("chip slot of the wrong kind")
        << QByteArray(R"({"freeFlowChipSlot":5})") << true << QJsonObject { { "freeFlowChipSlot", "last" } };
    // Unlike the page and the chip slot, a theme of the wrong kind fails the whole record; only an
    // unknown theme name falls back.
    QTest::newRow("theme of the wrong kind") << QByteArray(R"({"appTheme":3})") << false << QJsonObject();
    QTest::newRow("unknown theme") << QByteArray(R"({"appTheme":"neon","wndPinnedOnTop":true})") << true
                                   << QJsonObject { { "appTheme", "system" }, { "wndPinnedOnTop", true } };
    QTest::newRow("null duration") << QByteArray(R"({"timerDurationWork":null})") << true
                                   << QJsonObject { { "timerDurationWork", 25 } };
    QTest::newRow("duration as text")
        << QByteArray(R"({"timerDurationWork":"30"})") << false << QJsonObject();
    // A fraction is neither rounded nor truncated: 7.5 gives the default 5, not 7 or 8. The same
    // field as text would fail the record.
    QTest::newRow("duration with a fraction")
        << QByteArray(R"({"timerDurationBreak":7.5})") << true << QJsonObject { { "timerDurationBreak", 5 } };
    // Unknown codes fall back field by field to the defaults, which encode as 4, 0 and 2.
    QTest::newRow("unknown sound codes")
        << QByteArray(R"({"soundEnd":9,"soundTick":7,"appIconLocation":3})") << true
        << QJsonObject { { "soundEnd", 4 }, { "soundTick", 0 }, { "appIconLocation", 2 } };
    QTest::newRow("first run as text") << QByteArray(R"({"firstRun":"no"})") << false << QJsonObject();
    // One unknown code empties the whole set, so the valid 1 is lost too; text inside the list
    // goes further and fails the record.
    QTest::newRow("recent set with a non-sound code") << QByteArray(R"({"murmelRecentSet":[1,2]})") << true
                                                      << QJsonObject { { "murmelRecentSet", QJsonArray() } };
    QTest::newRow("recent set") << QByteArray(R"({"murmelRecentSet":[1,4]})") << true
                                << QJsonObject { { "murmelRecentSet", QJsonArray { 1, 4 } } };
    QTest::newRow("recent set holding text")
        << QByteArray(R"({"murmelRecentSet":[1,"4"]})") << false << QJsonObject();
    QTest::newRow("tiles not a list") << QByteArray(R"({"proMurmelConfigs":"x"})") << false << QJsonObject();
    QTest::newRow("legacy list not a list") << QByteArray(R"({"stats":{}})") << false << QJsonObject();
    // Nothing is listed as expected, which makes lenientFields check that the id is left out of
    // the encoded record.
    QTest::newRow("malformed project id")
        << QByteArray(R"({"currentProjectId":"not-a-uuid"})") << true << QJsonObject();
    QTest::newRow("project id of the wrong kind")
        << QByteArray(R"({"currentProjectId":5})") << false << QJsonObject();
    // The id is read in lower case and written in upper case.
    QTest::newRow("project id")
        << QByteArray(R"({"currentProjectId":"6ba7b810-9dad-11d1-80b4-00c04fd430c8"})") << true
        << QJsonObject { { "currentProjectId", "6BA7B810-9DAD-11D1-80B4-00C04FD430C8" } };
    // 1e300 does not fit a float, so the default is used. The expected value is the double 0.45,
    // so the encoder must write the float 0.45f as 0.45 and not as its widened value, about
    // 0.44999999.
    QTest::newRow("volume out of a float's range")
        << QByteArray(R"({"soundEndVolume":1e300})") << true << QJsonObject { { "soundEndVolume", 0.45 } };
    QTest::newRow("lengths not positive")
        << QByteArray(R"({"timerDurationWork":-1,"timerDurationBreak":0})") << true
        << QJsonObject { { "timerDurationWork", 25 }, { "timerDurationBreak", 5 } };
    // Together with the row above this puts the lower bound at 1: 0 and -1 give the defaults, 1 is
    // kept.
    QTest::newRow("smallest lengths")
        << QByteArray(R"({"timerDurationWork":1,"timerDurationBreak":1})") << true
        << QJsonObject { { "timerDurationWork", 1 }, { "timerDurationBreak", 1 } };
    QTest::newRow("volumes out of range")
        << QByteArray(R"({"soundEndVolume":1.5,"soundBtnPressVolume":-0.1})") << true
        << QJsonObject { { "soundEndVolume", 0.45 }, { "soundBtnPressVolume", 0.2 } };
    // Both ends of the range 0 to 1 are valid volumes; only values beyond them, such as 1.5 and
    // -0.1, are replaced.
    QTest::newRow("volumes at the ends")
        << QByteArray(R"({"soundEndVolume":1,"soundBtnPressVolume":0})") << true
        << QJsonObject { { "soundEndVolume", 1 }, { "soundBtnPressVolume", 0 } };
    QTest::newRow("not an object") << QByteArray("[]") << false << QJsonObject();
    QTest::newRow("not JSON") << QByteArray("{firstRun") << false << QJsonObject();
}

void tst_ConfigFile::lenientFields()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    QFETCH(QJsonObject, expected);
    const auto decoded = decode(json);
    QCOMPARE(bool(decoded), decodes);
    // Rows that must fail end here, since there is no record to read.
    if (!decoded)
        return;
    const QJsonObject fields = encoded(*decoded);
    // Only the fields a row names are compared, so a row says nothing about the others.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(fields.value(it.key()), it.value());
    // An absent project must leave its key out altogether; a null value would fail this check.
    if (!expected.contains("currentProjectId"))
        QVERIFY(!fields.contains("currentProjectId"));
}

void tst_ConfigFile::tilesAreCompletedToTheCatalogue()
{
    // Only the first tile is usable. Code 99 is unknown, the tile with code 4 lacks its disabled
    // flag, and volumes 2 and -1 are out of range; each bad tile is dropped without failing the
    // record.
    const auto decoded = decode(R"({"proMurmelConfigs":[{"murmel":1,"volume":0.7,"disabled":false},
                                                         {"murmel":99,"volume":0.5,"disabled":false},
                                                         {"murmel":4,"volume":0.5},
                                                         {"murmel":5,"volume":2,"disabled":false},
                                                         {"murmel":7,"volume":-1,"disabled":false}]})");
    QVERIFY(decoded);
    // A tile whose volume lies outside 0...1 is unusable and takes the catalogue's default.
    std::vector<MurmelCnfg> expected = MurmelCnfg::completeList({});
    // Rain sits at index 1 of the catalogue, so only that default tile is replaced.
    expected[1] = { Murmel::rain, 0.7f, false };
    QCOMPARE(decoded->proMurmelConfigs, expected);
}

void tst_ConfigFile::completeList()
{
    const auto empty = MurmelCnfg::completeList({});
    QCOMPARE(empty.size(), size_t(16));
    // With no input each tile is the catalogue's own: in the order of allMurmels, at volume 0.4
    // and disabled.
    for (size_t i = 0; i < empty.size(); ++i)
        QCOMPARE(empty[i], (MurmelCnfg { allMurmels[i], 0.4f, true }));
    QCOMPARE(empty.back().murmel, Murmel::binaural);
    QCOMPARE(empty[12].murmel, Murmel::whiteNoise);

    // The result follows the catalogue's order, not the input's: fire comes second here but lands
    // at index 2. Of the two binaural tiles the first, at 0.9, is kept and the one at 0.1 is
    // ignored.
    const auto firstWins = MurmelCnfg::completeList({ { Murmel::binaural, 0.9f, false },
        { Murmel::fire, 0.3f, false }, { Murmel::binaural, 0.1f, true } });
    QCOMPARE(firstWins.back(), (MurmelCnfg { Murmel::binaural, 0.9f, false }));
    QCOMPARE(firstWins[2], (MurmelCnfg { Murmel::fire, 0.3f, false }));

    // Decoded on its own, a tile with an unknown code is an error; the leniency belongs to the
    // list around it.
    const auto bad = Vodoziriru::decodeJson<MurmelCnfg>(R"({"murmel":13,"volume":0.5,"disabled":false})");
    QVERIFY(!bad);
    QCOMPARE(Vodoziriru::decodingErrorKind(bad.error()), Vodoziriru::DecodingErrorKind::dataCorrupted);
}

void tst_ConfigFile::legacyListDropsBadEntries()
{
    // The second entry has an unknown type, the third has no duration and the fourth is not an
    // object. The two good entries keep their order.
    const auto decoded = decode(R"({"stats":[{"date":1.5,"duration":60,"type":1},
                                             {"date":2,"duration":5,"type":2},
                                             {"date":3,"type":0},
                                             "x",
                                             {"date":4,"duration":25.5,"type":0}]})");
    QVERIFY(decoded);
    // Dates are seconds counted from the start of 2001 in UTC, so 1.5 becomes 1500 ms after that
    // moment.
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const std::vector<LegacySession> expected {
        { reference.addMSecs(1500), 60, LegacySessionType::break_ },
        { reference.addSecs(4), 25.5, LegacySessionType::work },
    };
    QCOMPARE(decoded->stats, expected);
}

void tst_ConfigFile::lenientElement()
{
    Lenient<MurmelCnfg> element;
    // Starts with a value so that the next call can be seen to clear it. The call still reports
    // success on unusable input, which lets a list go on to its next element.
    element.value = MurmelCnfg {};
    QVERIFY(Tavelune::fromJson(QJsonValue("text"), element));
    QVERIFY(!element.value);
    QVERIFY(
        Tavelune::fromJson(QJsonObject { { "murmel", 5 }, { "volume", 1 }, { "disabled", true } }, element));
    QCOMPARE(element.value, (MurmelCnfg { Murmel::water, 1.0f, true }));
}

void tst_ConfigFile::encodesEveryFieldAndRoundTrips()
{
    ConfigFile c;
    QJsonObject json = encoded(c);
    // The size must be corrected whenever a field is added to the record or removed from it.
    QCOMPARE(json.size(), 32); // every field but the absent project
    QVERIFY(!json.contains("currentProjectId"));
    for (const QLatin1StringView key : ConfigFile::codingKeys)
        QVERIFY(json.contains(key) || key == QLatin1StringView("currentProjectId"));

    // Most of these values differ from the defaults, so a field lost on the way shows up in the
    // final comparison. Since firstRun is now false, the two flags still at false must be written
    // out too; left out, they would be read back as true.
    c.firstRun = false;
    c.soundEndVolume = 0.3f;
    c.soundEnd = TimeEndSound::noSound;
    c.bottomPanelPage = BottomPanel::murmel;
    c.proMurmelConfigs[3] = { Murmel::water, 0.65f, false };
    c.murmelRecentSet = { Murmel::thunder, Murmel::brownNoise };
    c.currentProjectId = QUuid::createUuid();
    c.freeFlowChipSlot = "after:" + c.currentProjectId->toString(QUuid::WithoutBraces);
    c.appTheme = AppTheme::redGreenSafe;
    c.stats = { { QDateTime(QDate(2023, 3, 4), QTime(5, 6, 7), Qt::UTC), 1500, LegacySessionType::work } };
    json = encoded(c);
    // toString gives lower case, so it is raised to match the encoded form.
    QCOMPARE(json.value("currentProjectId").toString(),
        c.currentProjectId->toString(QUuid::WithoutBraces).toUpper());
    QCOMPARE(json.value("appTheme").toString(), "redGreenSafe");
    QCOMPARE(json.value("soundEnd").toInt(), 5);

    // Goes through real text this time, so the floats 0.3 and 0.65 must also survive being printed
    // and parsed.
    const auto text = Vodoziriru::encodeJson(c);
    QVERIFY(text);
    const auto again = decode(*text);
    QVERIFY(again);
    QCOMPARE(*again, c);
}

QTEST_GUILESS_MAIN(tst_ConfigFile)
#include "tst_ConfigFile.moc"
