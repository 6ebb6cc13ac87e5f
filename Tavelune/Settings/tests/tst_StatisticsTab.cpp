/*
 * Checks that the switches of the statistics settings tab and the stored list of hidden cards
 * follow each other in both directions, and that a sync box can be put into the tab's layout and
 * taken out again. Each test builds a StatsBlockVisibility over its own defaults suite and a
 * StatisticsTab over that object. Clicks travel from a switch through the visibility object to the
 * defaults, and setShown() calls travel back to the switches. The layout test shows the tab first,
 * because it compares real geometry.
 */
#include "Platform/UserDefaults.h"
#include "Tavelune/Settings/SettingsSwitch.h"
#include "Tavelune/Settings/StatisticsBackupSection.h"
#include "Tavelune/Settings/StatisticsTab.h"
#include "Tavelune/StatsPanel/StatsBlockVisibility.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUuid>

using namespace Tavelune;

namespace {

// A random suite name per call keeps the tests and their data rows from seeing each other's stored
// values.
Platform::UserDefaults &freshDefaults()
{
    return Platform::UserDefaults::suite(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// A missing array and a stored empty one both come back as an empty list, so this can't tell the
// two apart.
QStringList stored(const Platform::UserDefaults &defaults)
{
    QStringList names;
    for (const QVariant &name :
        defaults.array(QString::fromLatin1(StatsBlockVisibility::defaultsKey)).value_or(QVariantList()))
        names << name.toString();
    return names;
}

} // namespace

class tst_StatisticsTab : public QObject
{
    Q_OBJECT
private slots:
    void switchesWriteTheCardVisibility_data();
    void switchesWriteTheCardVisibility();
    void switchesFollowChangesMadeElsewhere();
    void syncBoxGoesBetweenTheBoxes();
};

void tst_StatisticsTab::switchesWriteTheCardVisibility_data()
{
    QTest::addColumn<StatsHideableBlock>("block");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("projects") << StatsHideableBlock::projects << "projects"
                              << "prefs_stats_projects_title";
    QTest::newRow("day rhythm") << StatsHideableBlock::dayRhythm << "dayRhythm"
                                << "prefs_stats_rhythm_title";
    QTest::newRow("sessions") << StatsHideableBlock::ledger << "ledger"
                              << "prefs_stats_sessions_title";
    QTest::newRow("trends") << StatsHideableBlock::trends << "trends"
                            << "prefs_stats_trend_title";
}

void tst_StatisticsTab::switchesWriteTheCardVisibility()
{
    QFETCH(StatsHideableBlock, block);
    QFETCH(QString, name);
    QFETCH(QString, title);
    Platform::UserDefaults &defaults = freshDefaults();
    // A stored empty array means nothing is hidden. Without it the day rhythm card would start
    // hidden and the loop below would fail.
    defaults.set(QString::fromLatin1(StatsBlockVisibility::defaultsKey), QVariantList());
    StatsBlockVisibility visibility(defaults);
    StatisticsTab tab(visibility);
    // With nothing hidden every switch is on.
    for (StatsHideableBlock each : allStatsHideableBlocks)
        QVERIFY(tab.blockSwitch(each)->isChecked());

    SettingsSwitch *toggle = tab.blockSwitch(block);
    QVERIFY(!toggle->accessibleName().isEmpty());
    QVERIFY(toggle->accessibleName() != title); // the looked-up title, not its key
    toggle->click();
    QVERIFY(!visibility.isShown(block));
    QVERIFY(!toggle->isChecked());
    QCOMPARE(stored(defaults), QStringList { name });
    QVERIFY(!StatsBlockVisibility(defaults).isShown(block)); // as after a relaunch
    for (StatsHideableBlock other : allStatsHideableBlocks)
        if (other != block)
            QVERIFY(tab.blockSwitch(other)->isChecked());

    // The second click has to take the name out again, not add it twice.
    toggle->click();
    QVERIFY(visibility.isShown(block));
    QCOMPARE(stored(defaults), QStringList());
}

void tst_StatisticsTab::switchesFollowChangesMadeElsewhere()
{
    Platform::UserDefaults &defaults = freshDefaults();
    StatsBlockVisibility visibility(defaults);
    StatisticsTab tab(visibility);
    // Nothing stored: the day rhythm card starts hidden.
    QVERIFY(!tab.blockSwitch(StatsHideableBlock::dayRhythm)->isChecked());
    QVERIFY(tab.blockSwitch(StatsHideableBlock::trends)->isChecked());
    // The two changes go in opposite directions, so a switch that follows just one of them fails.
    visibility.setShown(StatsHideableBlock::trends, false);
    visibility.setShown(StatsHideableBlock::dayRhythm, true);
    QVERIFY(!tab.blockSwitch(StatsHideableBlock::trends)->isChecked());
    QVERIFY(tab.blockSwitch(StatsHideableBlock::dayRhythm)->isChecked());
}

void tst_StatisticsTab::syncBoxGoesBetweenTheBoxes()
{
    StatsBlockVisibility visibility(freshDefaults());
    StatisticsTab tab(visibility);
    tab.resize(470, tab.heightForWidth(470));
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    QVERIFY(tab.hasHeightForWidth());
    // The height without a sync box is the baseline for both the growth and the shrinking checked
    // below.
    const int without = tab.heightForWidth(470);
    QVERIFY(without >= tab.minimumSizeHint().height());
    const int backupTop = tab.backupSection()->geometry().top();

    auto *box = new QLabel(QStringLiteral("sync"));
    box->setFixedHeight(60);
    // A plain label takes no keyboard focus, so the button stands for the sync box in the focus
    // order.
    auto *syncNow = new QPushButton(QStringLiteral("Sync now"), box);
    tab.setSyncBox(box);
    QCOMPARE(tab.syncBox(), box);
    // Tab goes down the page as drawn: the cards' switches, the sync box, the backup box.
    QList<QWidget *> order;
    for (QWidget *w = tab.nextInFocusChain(); w != &tab; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            order << w;
    // Gives order.size() when the area has no focusable widget.
    const auto firstIn = [&order](QWidget *area) {
        return std::find_if(order.begin(), order.end(), [area](QWidget *w) {
            return w == area || area->isAncestorOf(w);
        }) - order.begin();
    };
    QVERIFY(firstIn(tab.blockSwitch(StatsHideableBlock::trends)) < order.indexOf(syncNow));
    QVERIFY(order.indexOf(syncNow) < firstIn(tab.backupSection()));
    // Without this check a backup box missing from the chain would pass the line above, as its
    // index would then be order.size().
    QVERIFY(firstIn(tab.backupSection()) < order.size());
    // The box and one more gap of the stack.
    QCOMPARE(tab.heightForWidth(470), without + 60 + 30);
    tab.resize(470, tab.heightForWidth(470));
    QTRY_VERIFY(box->isVisible());
    QVERIFY(box->geometry().top() > tab.blockSwitch(StatsHideableBlock::trends)->mapTo(&tab, QPoint()).y());
    // QRect::bottom() is the last row inside the box, hence the + 1: a box 60 high with its top at
    // 200 has its bottom at 259, and the backup box starts at 290.
    QCOMPARE(tab.backupSection()->geometry().top(), box->geometry().bottom() + 1 + 30);
    QVERIFY(tab.backupSection()->geometry().top() > backupTop);

    // The guarded pointer turns null once the label is destroyed, so the check below shows that
    // the tab deletes a replaced box before setSyncBox() returns.
    QPointer<QLabel> replaced(box);
    tab.setSyncBox(nullptr);
    QVERIFY(!replaced);
    QCOMPARE(tab.heightForWidth(470), without);
}

QTEST_MAIN(tst_StatisticsTab)
#include "tst_StatisticsTab.moc"
