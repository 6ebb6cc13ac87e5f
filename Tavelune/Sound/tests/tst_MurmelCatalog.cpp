/*
 * Checks the catalogue of sounds as plain data: which numbers decode to a sound, the order of the
 * sounds, their resource and symbol names, the choice of a binaural preset and the localized
 * titles. The binaural title depends on the stored beat, so its test writes the setting first and
 * then asks for the title. No widget is made, so a main without a GUI is enough.
 */
#include "Tavelune/Sound/BinauralPreset.h"
#include "Tavelune/Sound/Murmel+Catalog.h"
#include "Tavelune/Timer/ConfigFile.h"

#include "MoreUI/Localization/Locale.h"

#include <QStandardPaths>
#include <QTest>

#include <limits>
#include <set>

using namespace Tavelune;

class tst_MurmelCatalog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rawValues();
    void resourcesAndSymbols();
    void nearestPreset_data();
    void nearestPreset();
    void binauralTitleFollowsTheBeat_data();
    void binauralTitleFollowsTheBeat();
};

void tst_MurmelCatalog::initTestCase()
{
    // Has to come before the first write of a setting: from here on QStandardPaths answers with
    // test folders instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_MurmelCatalog::rawValues()
{
    // These numbers lie inside the range but belong to no sound: 21 values from 0 to 20 less these
    // 5 leave the 16 counted below.
    const std::set<int> unassigned { 2, 6, 13, 16, 17 };
    std::set<Murmel> decoded;
    // Starts one below the range and ends one above it, so that both ends are shown to be refused.
    for (int raw = -1; raw <= 21; ++raw) {
        const std::optional<Murmel> murmel = murmelFromRawValue(raw);
        QCOMPARE(murmel.has_value(), raw >= 0 && raw <= 20 && !unassigned.contains(raw));
        if (murmel) {
            QCOMPARE(int(*murmel), raw);
            decoded.insert(*murmel);
        }
    }
    QCOMPARE(decoded.size(), size_t(16));
    QCOMPARE(int(Murmel::binaural), 3);
    QCOMPARE(int(Murmel::pinkNoise), 20);
    // The position in the catalogue is not the raw value: pink noise is 20 but stands at 13, and
    // binaural is 3 but stands at 15, the last place.
    QCOMPARE(position(Murmel::clock), 0);
    QCOMPARE(position(Murmel::pinkNoise), 13);
    QCOMPARE(position(Murmel::binaural), 15);
}

void tst_MurmelCatalog::resourcesAndSymbols()
{
    std::set<QString> files;
    for (const Murmel murmel : allMurmels) {
        // The last four positions, 12 to 15, have no resource to play.
        const bool synthesized = position(murmel) >= 12;
        QCOMPARE(!resourceName(murmel).has_value(), synthesized);
        if (!synthesized)
            files.insert(*resourceName(murmel));
        QVERIFY(!symbol(murmel).isEmpty());
    }
    // The set drops duplicates, so 12 entries also prove that no two sounds share a resource.
    QCOMPARE(files.size(), size_t(12));
    QCOMPARE(*resourceName(Murmel::thunder), "1_sound_thunder_1");
    QCOMPARE(symbol(Murmel::river), "figure.open.water.swim");
    // The key is not built from the enumerator's name, so it can't be derived from it.
    QCOMPARE(titleKey(Murmel::river), "murmel_stream");
}

void tst_MurmelCatalog::nearestPreset_data()
{
    QTest::addColumn<int>("hz");
    QTest::addColumn<int>("preset");
    // The distance from 6 to the lowest int does not fit in an int, so plain int subtraction would
    // overflow here.
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    // 8, 15 and 30 lie exactly midway between two presets and go to the lower; 9, 16 and 31 are
    // the first values that go to the upper.
    const std::pair<int, int> cases[] { { lowest, 6 }, { -5, 6 }, { 0, 6 }, { 8, 6 }, { 9, 10 }, { 15, 10 },
        { 16, 20 }, { 30, 20 }, { 31, 40 }, { 40, 40 }, { highest, 40 } };
    for (const auto &[hz, preset] : cases)
        QTest::addRow("%d Hz", hz) << hz << preset;
}

// Ties keep the lower preset; no value overflows the distance.
void tst_MurmelCatalog::nearestPreset()
{
    QFETCH(int, hz);
    QFETCH(int, preset);
    QCOMPARE(BinauralPreset::nearest(hz).hz, preset);
}

void tst_MurmelCatalog::binauralTitleFollowsTheBeat_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("beat");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fire");
    QTest::newRow("12 Hz") << "en" << 12 << "Calm" << "Fireplace";
    // 25 is 5 away from 20 and 15 away from 40, hence the 20 Hz title. The fireplace column shows
    // a title that the beat leaves alone.
    QTest::newRow("25 Hz") << "en" << 25 << "Focus" << "Fireplace";
    QTest::newRow("25 Hz in Russian") << "ru" << 25 << "Фокус" << "Камин";
}

void tst_MurmelCatalog::binauralTitleFollowsTheBeat()
{
    QFETCH(QString, language);
    QFETCH(int, beat);
    QFETCH(QString, title);
    QFETCH(QString, fire);
    MoreUI::setForceCurrentLocale(language);
    ConfigFile::setField(&ConfigFile::binauralBeatHz, beat);
    // Qualified because the fetched column is a local variable named title, which hides the
    // function.
    QCOMPARE(Tavelune::title(Murmel::binaural), title);
    QCOMPARE(Tavelune::title(Murmel::fire), fire);
    MoreUI::setForceCurrentLocale(std::nullopt);
}

QTEST_GUILESS_MAIN(tst_MurmelCatalog)
#include "tst_MurmelCatalog.moc"
