/*
 * Builds a real statistics page over a seeded data set and checks its block layout, menus, focus,
 * accessible names and background. Most tests make a PageRig, which creates the view model, marks
 * it visible and then constructs and shows the page on top of it. A change to the blocks or
 * projects alters the page's height at once, while the cards themselves come and go in a rebuild
 * queued on the event loop. Tests that look at cards after such a change therefore call settle()
 * first. Expected texts go through the same localization lookup the page uses, under a fixed
 * locale.
 */
#include "StatsPanelRig.h"

#include "Tavelune/MainWindow/SoundPagerPage.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/StatsPanel/StatsDateHeaderView.h"
#include "Tavelune/StatsPanel/StatsDayRhythmView.h"
#include "Tavelune/StatsPanel/StatsLedgerList.h"
#include "Tavelune/StatsPanel/StatsLedgerView.h"
#include "Tavelune/StatsPanel/StatsPanel.h"
#include "Tavelune/StatsPanel/StatsProjectFilterRow.h"
#include "Tavelune/StatsPanel/StatsSummaryView.h"
#include "Tavelune/StatsPanel/StatsTrendsView.h"
#include "Tavelune/StatsPanel/tests/ProjectsUiTestKit.h"

#include "MoreUI/Backgrounds/VisualEffectView.h"
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "TestSupport/AccessibleEvents.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace ProjectsUiTestKit;

namespace {

QString localized(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

// One session on each of two days: session 1 on 2024-03-04 without a project, session 2 on
// 2024-03-05 with project 1. The selected day starts as 2024-03-05, so the ledger begins with one
// row, and moving to the day before must swap it for the other session. Session 1 and project 1
// share the identifier uuid(1), so a comparison with it means a session or a project depending on
// the field.
StatsFile oneProject()
{
    StatsFile f;
    f.projects = { project(1) };
    f.sessions = { sessionAt(1, "2024-03-04T09:00:00Z"), sessionAt(2, "2024-03-05T08:00:00Z", uuid(1)) };
    return f;
}

// Members are destroyed in reverse order, so the page goes before the panel rig whose view model,
// blocks and data model it was built on. Keep page declared after panel.
struct PageRig
{
    StatsPanelRig panel;
    std::unique_ptr<StatsPanel> page;

    explicit PageRig(const StatsFile &seed = oneProject())
        : panel(seed)
    {
        StatsPanelViewModel &vm = panel.make();
        vm.setPageVisible(true);
        page = std::make_unique<StatsPanel>(ThemeManager::shared(), vm, *panel.blocks, *panel.data.model);
        page->setShown(true);
        // The page is sized by hand because most tests never show it in a window. 392 is the width
        // that the layout checks count from.
        page->resize(392, page->pageHeight());
    }

    // Lets a queued rebuild of the page run.
    static void settle() { QCoreApplication::processEvents(); }
};

} // namespace

class tst_StatsPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void heightsFollowTheShownBlocks_data();
    void heightsFollowTheShownBlocks();
    void defaultBlocksInOrder();
    void archivedProjectsDropTheChipRow();
    void blocksMenuHidesAndShows();
    void secondaryClicksReachTheBlocksMenu();
    void blocksMenuByKeysKeepsTheFocusOnTheCard();
    void cardsThatTakeTheFocusAreNamed();
    void undoingADeletedSessionIsTold();
    void hiddenPageHoldsNothing();
    void trendsSelectTheDay();
    void reduceTransparencyPaintsTheBackgroundOpaque();
};

void tst_StatsPage::initTestCase()
{
    // Day keys and localized texts depend on the machine's zone and language, so both are fixed
    // before the first test.
    setZone("UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_StatsPage::heightsFollowTheShownBlocks_data()
{
    QTest::addColumn<bool>("chips");
    QTest::addColumn<bool>("rhythm");
    QTest::addColumn<bool>("ledger");
    QTest::addColumn<bool>("trends");
    QTest::addColumn<int>("height");
    // The heights add up from the bare page of 113: the chip row adds 27, the rhythm 90, the
    // ledger 176 and the trends 93, which makes 499. A change to one block's height therefore
    // moves each row that shows it, and also the literal heights in the tests below.
    QTest::newRow("all") << true << true << true << true << 499;
    QTest::newRow("stored defaults") << true << false << true << true << 409;
    QTest::newRow("none") << false << false << false << false << 113;
    QTest::newRow("no chips") << false << true << true << true << 472;
}

void tst_StatsPage::heightsFollowTheShownBlocks()
{
    QFETCH(bool, chips);
    QFETCH(bool, rhythm);
    QFETCH(bool, ledger);
    QFETCH(bool, trends);
    QFETCH(int, height);
    QCOMPARE(StatsPanel::pageHeight(chips, rhythm, ledger, trends), height);
    // The pager's slot is the page less the point it reaches below it.
    QCOMPARE(statsPageHeight(chips, rhythm, ledger, trends), height - 1.0);
}

void tst_StatsPage::defaultBlocksInOrder()
{
    PageRig rig;
    StatsPanel &page = *rig.page;
    QCOMPARE(page.pageHeight(), 409);
    // With nothing stored, the day rhythm is the one block left out, so it has no widget at all
    // rather than a hidden one.
    QVERIFY(page.chipRow() && page.summary() && page.ledger() && page.trends() && page.ribbon());
    QVERIFY(!page.dayRhythm());
    page.show();
    QCoreApplication::processEvents();
    const QList<QWidget *> order { page.chipRow(), page.summary(), page.ledger(), page.trends(),
        static_cast<QWidget *>(page.ribbon()) };
    for (qsizetype i = 1; i < order.size(); ++i) {
        const QRect above = order[i - 1]->geometry();
        // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row
        // below the card and 10 is the gap between cards.
        QCOMPARE(order[i]->geometry().top(), above.bottom() + 1 + 10);
    }
    QCOMPARE(page.chipRow()->geometry().top(), 11); // the separator line and a gap
    QCOMPARE(page.summary()->geometry().left(), StatsPanel::columnInset);
    QCOMPARE(page.summary()->width(), 392 - 2 * StatsPanel::columnInset);
    QVERIFY(page.ribbon()->geometry().bottom() + 1 + 10 <= page.pageHeight());
    // The chips come from the view model: All, the project, Free Flow last.
    QCOMPARE(page.chipRow()->chipList().size(), 3);
    QCOMPARE(page.chipRow()->chipList().at(1).project->id, uuid(1));
    // The ledger shows the selected day.
    QCOMPARE(page.ledger()->list()->rows().size(), 1);
}

void tst_StatsPage::archivedProjectsDropTheChipRow()
{
    PageRig rig;
    ProjectsModel &projects = *rig.panel.data.model;
    // Archiving the one project leaves nothing to filter by, so the row's 27 points go: 409 - 27 =
    // 382. The height is read before the event loop runs, and the row's removal after it, because
    // the two happen at different times.
    projects.archive(uuid(1));
    QCOMPARE(rig.page->pageHeight(), 382);
    PageRig::settle();
    QVERIFY(!rig.page->chipRow());
    projects.unarchive(uuid(1));
    PageRig::settle();
    QCOMPARE(rig.page->pageHeight(), 409);
    QVERIFY(rig.page->chipRow());
}

void tst_StatsPage::blocksMenuHidesAndShows()
{
    PageRig rig;
    // The caller owns the menu that makeBlocksMenu() returns.
    std::unique_ptr<QMenu> menu(rig.page->makeBlocksMenu());
    QCOMPARE(menuTexts(*menu),
        (QStringList { localized("prefs_stats_projects_title"), localized("prefs_stats_rhythm_title"),
            localized("prefs_stats_sessions_title"), localized("prefs_stats_trend_title") }));
    QList<bool> checked;
    for (QAction *item : menu->actions())
        checked << item->isChecked();
    // The order is projects, day rhythm, sessions, trends, and the second is off by default.
    QCOMPARE(checked, (QList<bool> { true, false, true, true }));

    // Triggering the action works without opening the menu. The stored choice and the height (less
    // the ledger's 176) follow immediately, the card after settle().
    menuItem(*menu, localized("prefs_stats_sessions_title"))->trigger();
    QVERIFY(!rig.panel.blocks->isShown(StatsHideableBlock::ledger));
    QCOMPARE(rig.page->pageHeight(), 409 - 176);
    PageRig::settle();
    QVERIFY(!rig.page->ledger());
    // The same menu is used again after the rebuild, so its actions must not depend on the cards
    // that existed when it was made.
    menuItem(*menu, localized("prefs_stats_rhythm_title"))->trigger();
    menuItem(*menu, localized("prefs_stats_sessions_title"))->trigger();
    PageRig::settle();
    QVERIFY(rig.page->ledger() && rig.page->dayRhythm());
    QCOMPARE(rig.page->pageHeight(), 499);
    QCOMPARE(rig.panel.blocks->hidden(), QSet<StatsHideableBlock>());
}

void tst_StatsPage::secondaryClicksReachTheBlocksMenu()
{
    PageRig rig;
    rig.page->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.page.get()));
    // The items of the menu that opens, its first item's submenu marked ">".
    const auto menuAfterClick = [](QWidget *target, const QPoint &at) {
        // The event goes straight to the widget, and Qt passes it on to the parents while it stays
        // ignored. That is how a click on a card can reach the page.
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &click);
        QStringList items;
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions())
                items << action->text() + (action->menu() ? QStringLiteral(">") : QString());
            // The menu must be closed here, or the next call could find it as the active popup and
            // report its items instead. When no popup opened, the list stays empty and the
            // callers' checks fail.
            menu->close();
        }
        return items;
    };
    // A card that has no menu of its own hands the click on to the page.
    QCOMPARE(menuAfterClick(rig.page->summary(), { 20, 20 }).size(), 4);
    // A ledger row opens its own menu instead.
    StatsLedgerList *list = rig.page->ledger()->list();
    // The click lands in the middle of the first row, since the row under the point decides which
    // session the menu is for. The submenu mark on its first item tells this menu from the blocks
    // menu, whose items are plain switches.
    const QStringList row = menuAfterClick(list, list->rowRect(0).center().toPoint());
    QVERIFY(!row.isEmpty());
    QVERIFY(row.first().endsWith(u'>'));
}

// The blocks menu opened by the menu key starts at its first switch, not at
// the first that is on; a switch keeps the focus on the card that had it, or
// hands it to the card below when that card is the one switched off.
void tst_StatsPage::blocksMenuByKeysKeepsTheFocusOnTheCard()
{
    PageRig rig;
    // With the projects block off, the first switch and the first switch that is on are different
    // items, which the check on the active action needs.
    rig.panel.blocks->setShown(StatsHideableBlock::projects, false);
    PageRig::settle();
    rig.page->show();
    rig.page->activateWindow();
    // Focus is followed through the window, so the window has to be active before the list takes
    // it.
    QVERIFY(QTest::qWaitForWindowActive(rig.page.get()));
    StatsLedgerList *list = rig.page->ledger()->list();
    list->setFocus(Qt::TabFocusReason);
    // The key event goes to the ribbon while the focus sits in the ledger's list, so the card that
    // opens the menu and the card that loses its place are different ones.
    QContextMenuEvent key(
        QContextMenuEvent::Keyboard, QPoint(20, 10), rig.page->ribbon()->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(rig.page->ribbon(), &key);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu->activeAction(), menu->actions().at(0));
    menuItem(*menu, localized("prefs_stats_sessions_title"))->trigger();
    menu->close();
    PageRig::settle();
    QVERIFY(!rig.page->ledger());
    // The ledger held the focus through its list and is gone now, so the trends card below it
    // takes over.
    QCOMPARE(rig.page->window()->focusWidget(), rig.page->trends());

    menu = rig.page->makeBlocksMenu();
    // This time a block is added above the focused card, and the rebuild must leave the focus
    // where it was.
    menuItem(*menu, localized("prefs_stats_rhythm_title"))->trigger();
    delete menu;
    PageRig::settle();
    QVERIFY(rig.page->dayRhythm());
    QCOMPARE(rig.page->window()->focusWidget(), rig.page->trends());
}

// Qt tells of a card's own focus before the part the focus is on: a card
// that takes the focus reads as its title, not as a nameless panel.
void tst_StatsPage::cardsThatTakeTheFocusAreNamed()
{
    PageRig rig;
    const auto nameOf
        = [](QWidget *card) { return QAccessible::queryAccessibleInterface(card)->text(QAccessible::Name); };
    QCOMPARE(nameOf(rig.page->ledger()), localized("stats_ledger_title"));
    QCOMPARE(nameOf(rig.page->ledger()->list()), localized("stats_a11y_session_list"));
    QCOMPARE(nameOf(rig.page->ribbon()), localized("stats_a11y_days"));
    // Beyond the three names above, this covers each descendant that the Tab key can reach, so a
    // new focusable card without a name fails here and is reported by its class name.
    for (QWidget *card : rig.page->findChildren<QWidget *>())
        if (card->focusPolicy() & Qt::TabFocus)
            QVERIFY2(!nameOf(card).isEmpty(), card->metaObject()->className());
}

void tst_StatsPage::undoingADeletedSessionIsTold()
{
    PageRig rig;
    ProjectsModel &projects = *rig.panel.data.model;
    projects.deleteSession(uuid(1));
    rig.panel.data.endEvent();
    // The recorder is made after the deletion, so what it holds comes from the undo alone.
    TestSupport::AccessibleEvents told;
    rig.panel.data.undo().undo();
    QStringList notices;
    // A spoken notice appears as a show event on an object with the notification role; other
    // events raised by the rebuild are left out. Comparing the whole list also catches a notice
    // told twice.
    for (const TestSupport::AccessibleEvents::Event &e : told.events())
        if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification)
            notices << e.name;
    QCOMPARE(notices, QStringList { localized("stats_a11y_session_restored") });
}

void tst_StatsPage::hiddenPageHoldsNothing()
{
    PageRig rig;
    // No settle() follows, so hiding must drop the cards before setShown() returns, and showing
    // must build them again just as directly.
    rig.page->setShown(false);
    QVERIFY(!rig.page->summary() && !rig.page->ledger() && !rig.page->ribbon());
    QVERIFY(rig.page->findChildren<StatsCard *>().isEmpty());
    rig.page->setShown(true);
    QVERIFY(rig.page->summary());
}

void tst_StatsPage::trendsSelectTheDay()
{
    PageRig rig;
    QCOMPARE(rig.panel.model->selectedKey(), QStringLiteral("2024-03-05"));
    // Emitting the card's own signal tests the connection to the view model without depending on
    // where a bar is drawn. The rebuild is then run by hand instead of waiting for it.
    Q_EMIT rig.page->trends()->selectRequested(QStringLiteral("2024-03-04"));
    rig.panel.model->runScheduledRebuild();
    QCOMPARE(rig.panel.model->selectedKey(), QStringLiteral("2024-03-04"));
    QCOMPARE(rig.page->ledger()->list()->rows().at(0).session.id, uuid(1));
}

void tst_StatsPage::reduceTransparencyPaintsTheBackgroundOpaque()
{
    PageRig rig;
    MoreUI::AccessibilityFlags::shared().setReduceTransparency(true);
    const QImage shot = rig.page->background()->grab().toImage();
    // The flag is shared by the whole process. It is put back before the comparison because a
    // failing QCOMPARE leaves the function at once and would leak it into later tests.
    MoreUI::AccessibilityFlags::shared().setReduceTransparency(false);
    const QColor background = ThemeManager::shared().palette().background;
    QCOMPARE(shot.pixelColor(200, 5).rgb(), background.rgb());
}

QTEST_MAIN(tst_StatsPage)
#include "tst_StatsPage.moc"
