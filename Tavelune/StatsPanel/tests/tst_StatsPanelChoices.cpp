/*
 * Checks how the panel's small choices (trend period, hidden blocks, project filter, ledger
 * options) are read from stored values and written back. Table rows feed raw values into a fresh
 * defaults suite, then a store built on it is asked what it made of them. The store reads its key
 * when it is constructed, so a test puts the value there first. The remaining tests change a store
 * and look at the raw value left under its key, since that form has to stay readable on the next
 * start.
 */
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"
#include "Tavelune/StatsPanel/StatsLedgerFilterOption.h"
#include "Tavelune/StatsPanel/StatsProjectFilter.h"
#include "Tavelune/StatsPanel/StatsTrendPeriodStore.h"

#include "Platform/UserDefaults.h"

#include <QSignalSpy>
#include <QTest>

using namespace Tavelune;

namespace {

// A user-defaults suite of its own for each use.
Platform::UserDefaults &freshDefaults()
{
    // The random suite name keeps a value stored by one row or test from being seen by another.
    return Platform::UserDefaults::suite(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace

class tst_StatsPanelChoices : public QObject
{
    Q_OBJECT
private slots:
    void trendPeriodFromStoredValue_data();
    void trendPeriodFromStoredValue();
    void trendPeriodSelectStoresTheChoice();
    void blocksFromStoredValue_data();
    void blocksFromStoredValue();
    void blockToggleRewritesTheKey();
    void projectFilterStoredForm_data();
    void projectFilterStoredForm();
    void rawValuesAreExact();
};

void tst_StatsPanelChoices::trendPeriodFromStoredValue_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("choice");
    // The two result columns differ on purpose: the period falls back to 7 for a value that can't
    // be used, yet a key that is present counts as a choice made. Only this row, with no key,
    // reports no choice.
    QTest::newRow("absent") << QVariant() << 7 << false;
    QTest::newRow("90 from the file") << QVariant(qlonglong(90)) << 90 << true;
    QTest::newRow("30 as int") << QVariant(30) << 30 << true;
    QTest::newRow("90 as a JSON double") << QVariant(90.0) << 90 << true;
    QTest::newRow("7") << QVariant(qlonglong(7)) << 7 << true;
    QTest::newRow("no period") << QVariant(qlonglong(45)) << 7 << true;
    // Text, a boolean and a fraction are refused even though QVariant could convert them to a
    // number: "30" gives 7, not 30. A double without a fraction, such as 90.0 above, is accepted.
    QTest::newRow("30 as text") << QVariant(QStringLiteral("30")) << 7 << true;
    QTest::newRow("true") << QVariant(true) << 7 << true;
    QTest::newRow("30.5") << QVariant(30.5) << 7 << true;
}

void tst_StatsPanelChoices::trendPeriodFromStoredValue()
{
    QFETCH(QVariant, stored);
    QFETCH(int, days);
    QFETCH(bool, choice);
    Platform::UserDefaults &defaults = freshDefaults();
    // An invalid QVariant stands for a missing key, so nothing is written for it.
    if (stored.isValid())
        defaults.set(QString::fromLatin1(StatsTrendPeriodStore::defaultsKey), stored);
    const StatsTrendPeriodStore store(defaults);
    QCOMPARE(dayCount(store.period()), days);
    QCOMPARE(store.hasStoredChoice(), choice);
}

void tst_StatsPanelChoices::trendPeriodSelectStoresTheChoice()
{
    Platform::UserDefaults &defaults = freshDefaults();
    const QString key = QString::fromLatin1(StatsTrendPeriodStore::defaultsKey);
    StatsTrendPeriodStore store(defaults);
    QSignalSpy changes(&store, &StatsTrendPeriodStore::objectWillChange);
    // The one shown, picked: a choice made, though nothing changes on screen.
    store.select(StatsTrendPeriod::week);
    // The week was already in force as the fallback, but picking it must still be stored.
    // Otherwise hasStoredChoice() would stay false and the pick would look like no choice at all.
    QCOMPARE(defaults.object(key), QVariant(qlonglong(7)));
    QVERIFY(store.hasStoredChoice());
    QCOMPARE(changes.count(), 0);
    store.select(StatsTrendPeriod::quarter);
    QVERIFY(store.period() == StatsTrendPeriod::quarter);
    QCOMPARE(defaults.object(key), QVariant(qlonglong(90)));
    QCOMPARE(changes.count(), 1);
    // A second store on the same suite shows that the choice is read back from the defaults and
    // not just held in memory.
    QVERIFY(StatsTrendPeriodStore(defaults).period() == StatsTrendPeriod::quarter);
    // Once a choice is stored, the same period again writes nothing.
    defaults.removeObject(key);
    store.select(StatsTrendPeriod::quarter);
    // Removing the key first makes a write visible: had select() stored 90 again, the key would be
    // back.
    QVERIFY(!defaults.contains(key));
    QCOMPARE(statsTrendPeriodMaxDays(), 90);
}

void tst_StatsPanelChoices::blocksFromStoredValue_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("hidden");
    // A missing key means the default, with the day rhythm hidden, while an empty list is a stored
    // choice to hide nothing.
    QTest::newRow("absent") << QVariant() << QStringList { "dayRhythm" };
    QTest::newRow("empty") << QVariant(QVariantList()) << QStringList();
    // Names match by exact case, so "Trends" is dropped like the unknown "charts" and the number
    // 3. The list still counts as stored, which is why the day rhythm is shown here.
    QTest::newRow("unknown name") << QVariant(QVariantList { "trends", "Trends", "charts", 3 })
                                  << QStringList { "trends" };
    // A value of the wrong type is treated like a missing key.
    QTest::newRow("not a list") << QVariant(QStringLiteral("trends")) << QStringList { "dayRhythm" };
}

void tst_StatsPanelChoices::blocksFromStoredValue()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, hidden);
    Platform::UserDefaults &defaults = freshDefaults();
    if (stored.isValid())
        defaults.set(QString::fromLatin1(StatsBlockVisibility::defaultsKey), stored);
    const StatsBlockVisibility visibility(defaults);
    for (StatsHideableBlock block : allStatsHideableBlocks)
        QCOMPARE(visibility.isShown(block), !hidden.contains(toString(block)));
}

void tst_StatsPanelChoices::blockToggleRewritesTheKey()
{
    Platform::UserDefaults &defaults = freshDefaults();
    const QString key = QString::fromLatin1(StatsBlockVisibility::defaultsKey);
    defaults.set(key, QVariantList { "trends", "charts" });
    StatsBlockVisibility visibility(defaults);
    visibility.setShown(StatsHideableBlock::projects, false);
    // The whole key is rewritten from the known blocks: "charts" disappears, and "projects" comes
    // before "trends" although it was hidden later.
    QCOMPARE(defaults.object(key), QVariant(QVariantList { "projects", "trends" }));
    visibility.setShown(StatsHideableBlock::projects, false); // unchanged, stored again
    QCOMPARE(defaults.object(key), QVariant(QVariantList { "projects", "trends" }));
    visibility.setShown(StatsHideableBlock::trends, true);
    visibility.setShown(StatsHideableBlock::projects, true);
    // Showing everything stores an empty list and does not remove the key, because a missing key
    // would bring the hidden day rhythm back on the next start.
    QCOMPARE(defaults.object(key), QVariant(QVariantList()));
    QVERIFY(StatsBlockVisibility(defaults).isShown(StatsHideableBlock::dayRhythm));

    Platform::UserDefaults &fresh = freshDefaults();
    StatsBlockVisibility firstRun(fresh);
    // The first change starts from the default set, so taking the day rhythm out of it leaves the
    // empty list.
    firstRun.setShown(StatsHideableBlock::dayRhythm, true);
    QCOMPARE(fresh.object(key), QVariant(QVariantList()));
}

void tst_StatsPanelChoices::projectFilterStoredForm_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("filter");
    const QString id = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    QTest::newRow("absent") << QVariant() << "all";
    QTest::newRow("all") << QVariant("all") << "all";
    QTest::newRow("none") << QVariant("none") << "none";
    QTest::newRow("identifier") << QVariant(id) << id;
    // Identifiers are read in either case and written in upper case without braces, so the stored
    // form is the same whichever way it came in.
    QTest::newRow("lower-case identifier") << QVariant(id.toLower()) << id;
    // The words are case-sensitive, and whatever is neither a known word nor a full identifier
    // falls back to "all".
    QTest::newRow("None") << QVariant("None") << "all";
    QTest::newRow("malformed") << QVariant("6F9619FF-8B86") << "all";
}

void tst_StatsPanelChoices::projectFilterStoredForm()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, filter);
    const auto read = StatsProjectFilter::fromStoredValue(
        stored.isValid() ? std::optional(stored.toString()) : std::nullopt);
    QCOMPARE(read.storedValue(), filter);
}

void tst_StatsPanelChoices::rawValuesAreExact()
{
    QVERIFY(statsLedgerFilterOptionFromRaw(u"breakTime") == StatsLedgerFilterOption::breakTime);
    // The raw names are the enumerators' full spelling: "breakTime" is known, its shorter form is
    // not.
    QVERIFY(!statsLedgerFilterOptionFromRaw(u"break"));
    QVERIFY(!statsHideableBlockFromRaw(u"DayRhythm"));
    QVERIFY(statsTrendPeriodFromRaw(30) == StatsTrendPeriod::month);
    QVERIFY(!statsTrendPeriodFromRaw(31));
    // The argument is the set of hidden options and the result is what remains, in a fixed order.
    QVERIFY(visible({ StatsLedgerFilterOption::focus })
        == (QList { StatsLedgerFilterOption::breakTime, StatsLedgerFilterOption::cancelled }));

    TimerSession free;
    TimerSession tagged;
    tagged.projectId = QUuid::createUuid();
    // A default-made session has no project, so it belongs to the "none" filter, which must turn
    // away a tagged one.
    QVERIFY(StatsProjectFilter::none().matches(free) && !StatsProjectFilter::none().matches(tagged));
    QVERIFY(StatsProjectFilter::project(*tagged.projectId).matches(tagged));
    QVERIFY(!StatsProjectFilter::project(*tagged.projectId).matches(free));
    QVERIFY(StatsProjectFilter::all().matches(free) && StatsProjectFilter::all().matches(tagged));
}

// Nothing here needs a window, so the test runs on a plain QCoreApplication.
QTEST_GUILESS_MAIN(tst_StatsPanelChoices)
#include "tst_StatsPanelChoices.moc"
