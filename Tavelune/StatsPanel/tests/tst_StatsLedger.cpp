/*
 * Tests the session ledger: the column arithmetic, the texts and colours of a row, the filter, and
 * the menus that delete sessions or move them between projects. The layout and row cases work on
 * plain values, while the others build a LedgerRig, which joins a seeded data store, the panel's
 * view model and a real StatsLedgerView. Changes go through the store or the menus, and sync()
 * then rebuilds the view model's day and hands it to the view, so a check on the listed rows needs
 * a sync first. Dialogs are modal, so their answer is set up before the event loop reaches them.
 */
#include "StatsPanelRig.h"

#include "Tavelune/MainWindow/FormatHelpers.h"
#include "Tavelune/MainWindow/ThemeManager.h"
#include "Tavelune/Stats/StatsDurationUnit.h"
#include "Tavelune/StatsPanel/StatsLedgerList.h"
#include "Tavelune/StatsPanel/StatsLedgerView.h"
#include "Tavelune/StatsPanel/tests/ProjectsUiTestKit.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"
#include "MoreUI/Painting/Fonts.h"

#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

using namespace Tavelune;
using namespace StatsFixtures;
using namespace ProjectsUiTestKit;
namespace L = StatsLedgerLayout;

namespace {

QString localized(const char *key)
{
    return MoreUI::localized(QString::fromLatin1(key));
}

qreal measured(const QString &text)
{
    // Works out the expected width from the font metrics alone, so that L::width is compared with
    // a second calculation. Rounding up gives whole points without cutting the text.
    return std::ceil(QFontMetricsF(L::textStyle().font).horizontalAdvance(text));
}

// Planned time comes before active time here, and both are plain integers, so swapped arguments
// would compile without a warning and turn overtime into time under plan.
TimerSession finished(int n, const char *startedAt, qint64 planned, qint64 active,
    SessionType type = SessionType::work, SessionStatus status = SessionStatus::completed)
{
    TimerSession s = sessionAt(n, startedAt, std::nullopt, type);
    s.plannedDurationSec = planned;
    s.activeDurationSec = active;
    s.status = status;
    return s;
}

// Project 1 active and project 2 archived; on 2024-03-05 three finished
// sessions, one of them on project 2.
StatsFile ledgerDay()
{
    StatsFile f;
    f.projects = { project(1), project(2) };
    f.projects[0].sortOrder = 0;
    f.projects[1].archivedAt = utc("2024-02-01T00:00:00Z");
    TimerSession onArchived = finished(12, "2024-03-05T08:30:00Z", 1500, 1500);
    onArchived.projectId = uuid(2);
    // Session 11 has no project and runs 120 seconds over its plan. The sessions are stored oldest
    // first, while the ledger lists them newest first as 13, 12, 11.
    f.sessions = { finished(11, "2024-03-05T08:00:00Z", 1500, 1620), onArchived,
        finished(13, "2024-03-05T09:00:00Z", 300, 300, SessionType::break_) };
    return f;
}

// Members are destroyed in reverse order, so the view goes before the panel whose view model it
// uses. Keep panel declared ahead of owner.
struct LedgerRig
{
    StatsPanelRig panel;
    StatsLedgerView *view = nullptr;
    std::unique_ptr<StatsLedgerView> owner;
    int alerts = 0;

    explicit LedgerRig(const StatsFile &seed = ledgerDay())
        : panel(seed)
    {
        // make() comes first because vm() reads panel.model. The view is then built on that model,
        // and the closing sync gives it its first rows.
        StatsPanelViewModel &vm = panel.make();
        vm.setPageVisible(true);
        owner = std::make_unique<StatsLedgerView>(vm, *panel.data.model);
        view = owner.get();
        // The callback counts alerts in place of a sound. It captures this, so a rig must stay
        // where it was built.
        view->list()->setAlertSound([this] { ++alerts; });
        view->resize(366, view->sizeHint().height());
        sync();
    }

    StatsPanelViewModel &vm() { return *panel.model; }
    void sync()
    {
        // The rebuild has to run before the day is read; otherwise the view would be given the
        // sessions from before the change.
        vm().runScheduledRebuild();
        view->setDay(vm().day().sessions, vm().day().dateKey);
    }
    QList<QUuid> listedIds() const
    {
        QList<QUuid> ids;
        for (const StatsLedgerRow &row : view->list()->rows())
            ids << row.session.id;
        return ids;
    }
};

} // namespace

class tst_StatsLedger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void measuresWithTheBundledDigitsFace();
    void deltaTexts_data();
    void deltaTexts();
    void slotsFitTheWidestTexts();
    void liveStatusWidensTheDelta();
    void rowColoursAndLabels();
    void listedSessionsAndNotes_data();
    void listedSessionsAndNotes();
    void averageLine();
    void filterMenu();
    void liveRowOnTopAndStripes();
    void columnsStayPutThroughStartAndPause();
    void deleteAsksAndUndoes();
    void keyboardMenuActsOnTheFocusedRow();
    void reassignFromTheRowMenu();
    void runningSessionMenuHasNoDelete();
    void anotherDayScrollsToTheTop();
};

void tst_StatsLedger::initTestCase()
{
    // Expected times such as 09:00 and the English words in the labels rely on this zone and
    // locale, which are set once for the whole class.
    setZone("UTC");
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
}

void tst_StatsLedger::cleanup()
{
    // QtTest calls cleanup even after a failed test, so flags turned on in the shared object do
    // not reach the next one.
    MoreUI::AccessibilityFlags::shared().setIncreasedContrast(false);
    MoreUI::AccessibilityFlags::shared().setDifferentiateWithoutColor(false);
}

void tst_StatsLedger::measuresWithTheBundledDigitsFace()
{
    // QFontInfo reports the font really in use, not the one asked for, so a bundled face that
    // failed to load shows up here instead of as odd widths later.
    QCOMPARE(QFontInfo(L::textStyle().font).family(), MoreUI::Fonts::digitsFamily());
    QCOMPARE(L::textStyle().size, 12.0);
    QCOMPARE(L::arrowWidth(), 3 * 0.618 * 12);
    // Widths are whole points, the same on every call.
    QCOMPARE(L::width(QStringLiteral("10:05")), measured(QStringLiteral("10:05")));
    QCOMPARE(L::width(QStringLiteral("10:05")), L::width(QStringLiteral("10:05")));
    // Hours and minutes: each number 1 point before its unit, the parts 2 apart.
    const QString text = formatDuration(3900);
    QCOMPARE(text, QStringLiteral("1h 5min"));
    // 3900 seconds are one hour and five minutes. The text is measured in four pieces, each
    // rounded up by itself, so the total can differ from the width of the whole string.
    QCOMPARE(
        L::durationWidth(text), measured("1") + 1 + measured("h") + 2 + measured("5") + 1 + measured("min"));
    // The minus sign U+2212 is measured together with its number, with no gap between them. A part
    // without a number, as in the next check, gets no gap either.
    QCOMPARE(L::durationPartWidth(QString(QChar(0x2212)) + "5min"),
        measured(QString(QChar(0x2212)) + "5") + 1 + measured("min"));
    QCOMPARE(L::durationPartWidth(QStringLiteral("min")), measured("min"));
    QCOMPARE(L::durationWidth(QStringLiteral("  ")), 0.0);
}

void tst_StatsLedger::deltaTexts_data()
{
    QTest::addColumn<std::optional<qint64>>("delta");
    QTest::addColumn<QString>("text");
    const QString minus(QChar(0x2212));
    // A missing plan shows a dash, which is not the same as a delta of zero.
    QTest::newRow("no plan") << std::optional<qint64>() << QString(QChar(0x2014));
    // Seconds are cut toward zero on both sides of the plan. Less than a minute therefore reads
    // 0min without a sign, so no row shows +0min or a minus before 0.
    QTest::newRow("59 s over") << std::optional<qint64>(59) << QStringLiteral("0min");
    QTest::newRow("59 s under") << std::optional<qint64>(-59) << QStringLiteral("0min");
    QTest::newRow("a minute over") << std::optional<qint64>(60) << QStringLiteral("+1min");
    QTest::newRow("a minute under") << std::optional<qint64>(-60) << minus + QStringLiteral("1min");
    // 7260 seconds are 121 minutes, shown as two hours and one minute behind a single sign.
    QTest::newRow("hours under") << std::optional<qint64>(-7260) << minus + QStringLiteral("2h 1min");
}

void tst_StatsLedger::deltaTexts()
{
    QFETCH(std::optional<qint64>, delta);
    QFETCH(QString, text);
    QCOMPARE(L::deltaText(delta), text);
}

void tst_StatsLedger::slotsFitTheWidestTexts()
{
    QCOMPARE(L::slotsFor({}), L::Slots {});
    // Neither session offers a plan to show: one is legacy in spite of its 1500 planned seconds,
    // the other has 0 planned. Both the plan and the delta column then shrink to nothing.
    TimerSession legacy = finished(1, "2024-03-05T09:05:00Z", 1500, 600);
    legacy.legacy = true;
    TimerSession noPlan = finished(2, "2024-03-05T10:05:00Z", 0, 3900);
    const L::Slots unplanned = L::slotsFor({ legacy, noPlan });
    QCOMPARE(unplanned.plan, 0.0);
    QCOMPARE(unplanned.delta, 0.0);
    // A used column is as wide as its widest text plus 1 point. Unused columns stay at exactly 0,
    // without that extra point.
    QCOMPARE(unplanned.time, measured("10:05") + 1);
    QCOMPARE(unplanned.actual, L::durationWidth("1h 5min") + 1);

    // The active time is 8760 seconds, 2h 26min, against a plan of 25min, so the delta is +2h
    // 1min. One planned session is enough to open both columns again.
    const TimerSession over = finished(3, "2024-03-05T11:00:00Z", 1500, 1500 + 7260);
    const L::Slots planned = L::slotsFor({ noPlan, over });
    QCOMPARE(planned.plan, L::durationWidth("25min") + 1);
    QCOMPARE(planned.delta, L::durationWidth("+2h 1min") + 1);
    QCOMPARE(planned.actual, std::max(L::durationWidth("1h 5min"), L::durationWidth("2h 26min")) + 1);
}

void tst_StatsLedger::liveStatusWidensTheDelta()
{
    // The status slot has to hold either word, running or paused, so the wider one decides and a
    // pause does not change the width.
    const qreal widest = std::max(
        L::width(localized("stats_ledger_in_progress")), L::width(localized("stats_ledger_paused")));
    // A running session without a plan leaves only the actual column: the delta takes the rest.
    const L::Slots narrow { 40, 0, 10, 0 };
    const L::Slots fitted = L::slotsFittingLiveStatus(narrow);
    QCOMPARE(fitted.time, narrow.time);
    QCOMPARE(fitted.actual, narrow.actual);
    // The status spans the arrow, the actual column, one spacing and the delta. Only the delta
    // grows to make up the difference, so time and actual keep their widths; the absent plan adds
    // nothing to the sum.
    QCOMPARE(fitted.delta, widest + 1 - (L::arrowWidth() + 10 + L::columnSpacing));
    QCOMPARE(L::liveStatusWidth(fitted), widest + 1);
    // Wide enough already: unchanged.
    const L::Slots wide { 40, 100, 100, 100 };
    QCOMPARE(L::slotsFittingLiveStatus(wide), wide);
}

void tst_StatsLedger::rowColoursAndLabels()
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    // 1559 seconds are 59 over the plan, which still reads as 0min, so the colour stays neutral.
    // The limit is one full minute, as in the delta text.
    StatsLedgerRow row { finished(1, "2024-03-05T09:00:00Z", 1500, 1559) };
    QCOMPARE(row.kindColor(palette), palette.focus);
    QCOMPARE(row.deltaColor(palette), palette.textSecondary); // 59 s over
    row.session.activeDurationSec = 1560;
    QCOMPARE(row.deltaColor(palette), palette.overtime);
    row.session.activeDurationSec = 1440;
    QCOMPARE(row.deltaColor(palette), palette.overtime); // less time alike
    row.increasedContrast = true;
    // Increased contrast outranks the overtime colour, even with a delta of a full minute.
    QCOMPARE(row.deltaColor(palette), palette.textPrimary);
    // 1440 seconds are 24 minutes. A session without a project is read as Free Flow at the end of
    // the label.
    QCOMPARE(row.accessibilityLabel(),
        QStringLiteral("09:00, %1, planned 25 minutes, actual 24 minutes, 1 minute under plan, %2")
            .arg(localized("stats_type_focus"), localized("project_free_flow")));

    StatsLedgerRow cancelled { finished(
        2, "2024-03-05T10:00:00Z", 300, 60, SessionType::break_, SessionStatus::cancelled) };
    // Being cancelled decides the colour before the session type does, so this break does not get
    // a break colour.
    QCOMPARE(cancelled.kindColor(palette), palette.textSecondary);
    QCOMPARE(cancelled.opacity(), 0.55);
    cancelled.increasedContrast = true;
    QCOMPARE(cancelled.opacity(), 0.8);
    QVERIFY(!cancelled.outlined());
    // The outline takes the place of colour when colour may not be relied on. It needs both the
    // flag and a break: the first check fails without the flag, the work row below without the
    // break.
    cancelled.noColor = true;
    QVERIFY(cancelled.outlined()); // breaks only
    StatsLedgerRow work = row;
    work.noColor = true;
    QVERIFY(!work.outlined());
    QVERIFY(cancelled.accessibilityLabel().endsWith(localized("stats_status_cancelled")));

    // A project title is painted as it stands.
    StatsProject odd = project(1);
    // Markup characters in a title must come through unescaped in the label. Escaping belongs to
    // the delete dialog, which shows rich text.
    odd.title = QStringLiteral("<b>R&D</b>");
    row.project = odd;
    QVERIFY(row.accessibilityLabel().endsWith(QStringLiteral(", <b>R&D</b>")));
}

void tst_StatsLedger::listedSessionsAndNotes_data()
{
    QTest::addColumn<QList<TimerSession>>("day");
    QTest::addColumn<QList<StatsLedgerFilterOption>>("hidden");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("dateKey");
    QTest::addColumn<QList<int>>("listed");
    QTest::addColumn<QString>("note");
    // The third session is both work and cancelled, so two different filters can hide it.
    const QList<TimerSession> mixed { finished(1, "2024-03-05T08:00:00Z", 1500, 1500),
        finished(2, "2024-03-05T08:30:00Z", 300, 300, SessionType::break_),
        finished(3, "2024-03-05T09:00:00Z", 1500, 100, SessionType::work, SessionStatus::cancelled) };
    using O = StatsLedgerFilterOption;
    QTest::newRow("today, nothing") << QList<TimerSession>() << QList<O>() << false << "2024-03-05"
                                    << QList<int>() << "stats_empty_today";
    QTest::newRow("another day, nothing")
        << QList<TimerSession>() << QList<O>() << false << "2024-03-04" << QList<int>() << "stats_empty_day";
    // A live session is not part of the day's list, but it has a line of its own, so no empty note
    // may appear.
    QTest::newRow("running on an empty today")
        << QList<TimerSession>() << QList<O>() << true << "2024-03-05" << QList<int>() << QString();
    QTest::newRow("all, newest first")
        << mixed << QList<O>() << false << "2024-03-05" << QList<int> { 3, 2, 1 } << QString();
    QTest::newRow("cancelled hidden")
        << mixed << QList<O> { O::cancelled } << false << "2024-03-05" << QList<int> { 2, 1 } << QString();
    // Hiding focus removes the cancelled work session too, although cancelled sessions are not
    // hidden as such. One matching filter is enough to drop a session.
    QTest::newRow("focus hidden") << mixed << QList<O> { O::focus } << false << "2024-03-05"
                                  << QList<int> { 2 } << QString();
    // The day has sessions but none is listed, which calls for a different note from that of an
    // empty day.
    QTest::newRow("everything hidden") << mixed << QList<O> { O::focus, O::breakTime } << false
                                       << "2024-03-05" << QList<int>() << "stats_empty_filtered";
}

void tst_StatsLedger::listedSessionsAndNotes()
{
    QFETCH(QList<TimerSession>, day);
    QFETCH(QList<StatsLedgerFilterOption>, hidden);
    QFETCH(bool, live);
    QFETCH(QString, dateKey);
    QFETCH(QList<int>, listed);
    QFETCH(QString, note);
    const QSet<StatsLedgerFilterOption> hiddenSet(hidden.begin(), hidden.end());
    const QList<TimerSession> shown = StatsLedgerView::listedSessions(day, hiddenSet);
    QList<int> ids;
    // The number of a test session stands in the last twelve digits of its UUID, so the ids can be
    // compared as plain integers in list order.
    for (const TimerSession &s : shown)
        ids << int(s.id.toString(QUuid::WithoutBraces).right(12).toInt());
    QCOMPARE(ids, listed);
    // No note comes back as an empty optional, which value_or turns into the empty string the rows
    // expect.
    QCOMPARE(StatsLedgerView::emptyNoteKey(day, shown, live, dateKey, QStringLiteral("2024-03-05"))
                 .value_or(QString()),
        note);
}

void tst_StatsLedger::averageLine()
{
    using Items = std::vector<StatsDetailItem>;
    // A focus session of 59 seconds does not count, and with nothing to average there is no item
    // at all rather than an average of 0. The next list shows that 60 seconds do count.
    QCOMPARE(StatsLedgerView::averageSessionItems({ finished(1, "2024-03-05T08:00:00Z", 60, 59) }), Items {});
    TimerSession open = finished(2, "2024-03-05T08:00:00Z", 60, 0);
    open.activeDurationSec.reset();
    // Two of the five sessions count. The open one has no active time, and the cancelled one and
    // the break are left out; either of their 5000 seconds would lift the average far above 90.
    const QList<TimerSession> counted { finished(1, "2024-03-05T08:00:00Z", 60, 60),
        finished(3, "2024-03-05T09:00:00Z", 60, 121), open,
        finished(4, "2024-03-05T10:00:00Z", 60, 5000, SessionType::work, SessionStatus::cancelled),
        finished(5, "2024-03-05T11:00:00Z", 60, 5000, SessionType::break_) };
    const Items items = StatsLedgerView::averageSessionItems(counted);
    QCOMPARE(items.size(), size_t(1));
    QCOMPARE(items[0].value, qint64(90)); // (60 + 121) / 2, truncated
    QCOMPARE(items[0].text, localized("stats_average_session"));
    QCOMPARE(items[0].color, ThemeManager::shared().palette().focus);
}

void tst_StatsLedger::filterMenu()
{
    LedgerRig rig;
    std::unique_ptr<QMenu> menu(rig.view->makeFilterMenu());
    QCOMPARE(menuTexts(*menu),
        (QStringList { localized("stats_type_focus"), localized("stats_type_break"), "-",
            localized("stats_filter_cancelled") }));
    // A check mark means that the kind is shown, so a fresh menu has all of them checked. The view
    // model stores the opposite, the set of hidden options.
    for (QAction *a : menu->actions())
        QVERIFY(a->isSeparator() || (a->isCheckable() && a->isChecked()));
    QCOMPARE(rig.view->accessibleElement(0).value, localized("stats_filter_all"));
    // The average beside the title is read as its own element, after the title.
    QCOMPARE(rig.view->averageItems().size(), size_t(1));
    QCOMPARE(rig.view->accessibleElementCount(), 2);
    QCOMPARE(rig.view->accessibleElement(1).name, localized("stats_average_session"));
    QCOMPARE(rig.view->accessibleElement(1).value, formattedDuration(rig.view->averageItems().front().value));

    // The same menu is used for all three clicks, each of which toggles one option in the view
    // model. The spoken filter value follows without a sync; the listed rows are read only after
    // one.
    menuItem(*menu, localized("stats_filter_cancelled"))->trigger();
    QCOMPARE(rig.vm().hiddenLedgerOptions(), QSet { StatsLedgerFilterOption::cancelled });
    QCOMPARE(rig.view->accessibleElement(0).value,
        localized("stats_type_focus") + ", " + localized("stats_type_break"));
    // Cancelled sessions are already hidden, but this day has none. Hiding focus removes 11 and
    // 12.
    menuItem(*menu, localized("stats_type_focus"))->trigger();
    rig.sync();
    QCOMPARE(rig.listedIds(), QList<QUuid> { uuid(13) }); // only the break is left
    menuItem(*menu, localized("stats_type_break"))->trigger();
    rig.sync();
    QCOMPARE(rig.view->noteKey(), QStringLiteral("stats_empty_filtered"));
    // The view was never shown, so isVisible would be false in any case. isVisibleTo asks whether
    // the scroll area would appear together with the view.
    QVERIFY(!rig.view->scrollArea()->isVisibleTo(rig.view));
    QCOMPARE(rig.view->accessibleElement(0).value, localized("stats_empty_filtered"));
    // The average goes away with the filtered rows, although the day still holds two finished
    // focus sessions.
    QVERIFY(rig.view->averageItems().empty());
    QCOMPARE(rig.view->accessibleElementCount(), 2); // the title and the note
    QCOMPARE(rig.view->accessibleElement(1).name, localized("stats_empty_filtered"));
}

void tst_StatsLedger::liveRowOnTopAndStripes()
{
    LedgerRig rig;
    StatsLedgerList &list = *rig.view->list();
    // The finished sessions run from the newest to the oldest, so row 2 is session 11.
    QCOMPARE(rig.listedIds(), (QList<QUuid> { uuid(13), uuid(12), uuid(11) }));
    QVERIFY(!list.backgroundOpacity(0));
    QCOMPARE(list.backgroundOpacity(1), 0.045); // the second newest without a live row
    // Each line is one accessible element; recorded ones offer their menu.
    QCOMPARE(list.accessibleElement(0).name, list.rows().at(0).accessibilityLabel());
    QVERIFY(list.accessibleElement(0).activatable);
    // The archived project of a session is still found.
    QCOMPARE(list.rows().at(1).project->id, uuid(2));

    // Hovering shows the actions button and the stronger background.
    rig.view->show();
    // Mouse moves need a window on screen, so the wait comes before the first one.
    QVERIFY(QTest::qWaitForWindowExposed(rig.view));
    QTest::mouseMove(&list, list.rowRect(0).center().toPoint());
    QCOMPARE(list.hoveredRowId(), uuid(13));
    QCOMPARE(list.backgroundOpacity(0), 0.09);
    // The space for the actions button is held only on the hovered row. Moving to row 1 must
    // release it on row 0.
    QVERIFY(list.shownRow(0).reservesActionsSlot);
    QTest::mouseMove(&list, list.rowRect(1).center().toPoint());
    QCOMPARE(list.hoveredRowId(), uuid(12));
    QVERIFY(!list.shownRow(0).reservesActionsSlot);

    // A running session goes on top; the newest finished one is then striped.
    rig.panel.data.stats->beginSession(SessionType::work, 1500);
    rig.vm().markDataChanged();
    rig.sync();
    QVERIFY(list.rows().at(0).live);
    QVERIFY(!list.accessibleElement(0).activatable); // the live line has no menu
    // The stripe belongs to the position and not to the session: row 1 was session 12 before and
    // is now session 13, pushed down by the live line.
    QCOMPARE(list.backgroundOpacity(1), 0.045);
    QVERIFY(
        L::liveStatusWidth(list.rows().at(0).widths) >= L::width(localized("stats_ledger_in_progress")) + 1);
}

// The columns are measured on what the lines show: the running line shows
// its start and its status, never a duration or a delta, so a start and a
// pause move no column while the status fits where it stands.
void tst_StatsLedger::columnsStayPutThroughStartAndPause()
{
    LedgerRig rig;
    // The reference follows the list through each sync, while the widths below are a copy taken
    // before the session starts.
    const QList<StatsLedgerRow> &rows = rig.view->list()->rows();
    const L::Slots before = rows.at(0).widths;
    // The condition for the rest of the test: the columns already have room for the status. Were
    // they too narrow, the delta would widen for the live row and the comparisons below would
    // fail.
    QVERIFY(L::liveStatusWidth(before) > L::width(localized("stats_ledger_in_progress")) + 1);

    rig.panel.data.stats->beginSession(SessionType::work, 1500);
    rig.vm().setTimerPaused(false);
    rig.vm().markDataChanged();
    rig.sync();
    QVERIFY(rows.at(0).live && !rows.at(0).paused);
    QVERIFY(rows.at(1).widths == before);

    // The clock moves on before the pause, so a column that depended on the elapsed time would
    // show it by changing its width.
    rig.panel.data.clock.set(utc("2024-03-05T10:09:00Z"));
    rig.vm().setTimerPaused(true);
    rig.vm().refreshLiveSession();
    rig.sync();
    QVERIFY(rows.at(0).live && rows.at(0).paused);
    for (const StatsLedgerRow &row : rows)
        QVERIFY(row.widths == before);
}

void tst_StatsLedger::deleteAsksAndUndoes()
{
    LedgerRig rig;
    StatsLedgerList &list = *rig.view->list();
    // A copy, because the session is still needed after its row has left the list.
    const TimerSession newest = list.rows().at(0).session;
    std::unique_ptr<QMenu> menu(list.makeRowMenu(newest));
    QCOMPARE(menuTexts(*menu).mid(1), (QStringList { "-", localized("stats_session_delete") }));

    // Cancel keeps the session.
    QString message;
    QString informative;
    // The answer is set up first because confirmDelete returns only after the box has been closed.
    // Button 1 is Cancel and button 0 deletes.
    answerAlert(1, [&](QMessageBox &box) {
        message = box.text();
        informative = box.informativeText();
    });
    list.confirmDelete(newest);
    QCOMPARE(message, localized("stats_session_delete_title"));
    // It names the session as its line reads, as escaped rich text.
    QVERIFY(informative.contains(
        MoreUI::localized("stats_session_delete_named_message.%@", list.rows().at(0).accessibilityLabel())));
    QCOMPARE(rig.alerts, 1);
    QVERIFY(rig.panel.data.storedSession(newest.id));

    // The menu's delete item asks on the next turn; the first button deletes.
    menuItem(*menu, localized("stats_session_delete"))->trigger();
    // The trigger alone must not delete anything: the question waits for the next turn of the
    // event loop, which also leaves time to set up the answer below.
    QVERIFY(rig.panel.data.storedSession(newest.id)); // not before the menu has closed
    QStringList buttons;
    // A failing QCOMPARE in here returns from the lambda only, not from the test.
    answerAlert(0, [&](QMessageBox &box) {
        for (const QAbstractButton *button : box.buttons())
            buttons << button->text();
        QCOMPARE(box.icon(), QMessageBox::Warning);
    });
    // QTRY_VERIFY runs the event loop, and that is what lets the question open and be answered.
    QTRY_VERIFY(!rig.panel.data.storedSession(newest.id));
    QCOMPARE(rig.alerts, 2);
    QCOMPARE(buttons, (QStringList { localized("prefs_projects_delete"), localized("key_cancel") }));
    rig.sync();
    QCOMPARE(rig.listedIds(), (QList<QUuid> { uuid(12), uuid(11) }));

    // The undo checks in this class keep one order: end the event, read the action name, then
    // undo.
    rig.panel.data.endEvent();
    QCOMPARE(rig.panel.data.undo().undoActionName(), localized("undo_stats_delete_session"));
    rig.panel.data.undo().undo();
    rig.vm().markDataChanged(); // as the timer does on the statistics' change notice
    rig.sync();
    QCOMPARE(rig.listedIds().size(), 3);
}

// By keys the row menu is the focused row's: the menu key on the first of
// five rows deletes that one, not the row at the list's middle where the key's
// event points; Escape from the menu gives the focus back to its row.
void tst_StatsLedger::keyboardMenuActsOnTheFocusedRow()
{
    StatsFile seed = ledgerDay();
    // The two later sessions go to the top, so the list reads 15, 14, 13, 12, 11 and its middle
    // lies well away from the focused first row.
    seed.sessions << finished(14, "2024-03-05T10:00:00Z", 1500, 1500)
                  << finished(15, "2024-03-05T11:00:00Z", 1500, 1500);
    LedgerRig rig(seed);
    StatsLedgerList &list = *rig.view->list();
    const QList<QUuid> before = rig.listedIds();
    QCOMPARE(before.size(), 5);
    rig.view->show();
    rig.view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.view));
    list.setFocus(Qt::TabFocusReason);
    QCOMPARE(list.focusedRow(), 0);
    // Taken as text now, because the row is gone by the time the dialog's message is compared.
    const QString firstLine = list.rows().at(0).accessibilityLabel();

    // The event carries the middle of the list as its position. The menu is open when sendEvent
    // returns, so the active popup can be picked up straight away.
    const auto menuKey = [&list] {
        const QPoint middle = list.rect().center();
        QContextMenuEvent key(QContextMenuEvent::Keyboard, middle, list.mapToGlobal(middle));
        QApplication::sendEvent(&list, &key);
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    };
    QMenu *menu = menuKey();
    QVERIFY(menu);
    QCOMPARE(menu->activeAction(), menu->actions().at(0)); // spoken, and Return runs it
    // The menu has to open above the bottom of the second row. Had it followed the event, it would
    // sit near the middle of the five rows.
    QVERIFY(menu->y() < list.mapToGlobal(list.rowRect(1).bottomLeft().toPoint()).y()); // beside its row
    menuItem(*menu, localized("stats_session_delete"))->trigger();
    menu->close();
    QString informative;
    // The answer may be set up after the trigger because the question does not open until the
    // event loop runs again in QTRY_VERIFY.
    answerAlert(0, [&](QMessageBox &box) { informative = box.informativeText(); });
    QTRY_VERIFY(!rig.panel.data.storedSession(before[0]));
    for (qsizetype i = 1; i < before.size(); ++i)
        QVERIFY(rig.panel.data.storedSession(before[i]));
    QVERIFY(informative.contains(firstLine));

    rig.sync();
    rig.view->activateWindow(); // offscreen, the closed box activates no window
    QVERIFY(QTest::qWaitForWindowActive(rig.view));
    QVERIFY(list.hasFocus());
    // Two presses ending on row 2 show that the focus stood on row 0 after the deletion, so it did
    // not vanish with the deleted row.
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.focusedRow(), 2);
    menu = menuKey();
    QVERIFY(menu);
    // Closing the menu must leave both the keyboard focus and the focused row as they were;
    // otherwise the next key would start from another row.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(list.hasFocus());
    QCOMPARE(list.focusedRow(), 2);
}

void tst_StatsLedger::reassignFromTheRowMenu()
{
    LedgerRig rig;
    StatsLedgerList &list = *rig.view->list();
    // Free Flow: "assign", Free Flow checked, the active project offered.
    const TimerSession freeFlow = list.rows().at(2).session;
    // The submenu belongs to this menu, so choices is valid only while the unique_ptr holds it.
    std::unique_ptr<QMenu> menu(list.makeRowMenu(freeFlow));
    QMenu *choices = menu->actions().at(0)->menu();
    QCOMPARE(menu->actions().at(0)->text(), localized("stats_session_menu_assign"));
    // Project 2 is missing here because it is archived and this session is not on it.
    QCOMPARE(menuTexts(*choices), (QStringList { localized("project_free_flow"), "-", "Project 1" }));
    QVERIFY(choices->actions().at(0)->isChecked());

    menuItem(*choices, "Project 1")->trigger();
    // Unlike a deletion, the move is stored as soon as the item is triggered, with no question and
    // no turn of the event loop.
    QCOMPARE(rig.panel.data.storedSession(freeFlow.id)->projectId, uuid(1));
    rig.sync();
    QCOMPARE(list.rows().at(2).project->id, uuid(1));
    rig.panel.data.endEvent();
    QCOMPARE(rig.panel.data.undo().undoActionName(), localized("undo_stats_move_to_project"));
    rig.panel.data.undo().undo();
    // Undo brings back the missing project itself, which is what Free Flow means in the store.
    QCOMPARE(rig.panel.data.storedSession(freeFlow.id)->projectId, std::nullopt);

    // A session on an archived project: "change", its project last and checked.
    const TimerSession archived = list.rows().at(1).session;
    std::unique_ptr<QMenu> second(list.makeRowMenu(archived));
    QMenu *again = second->actions().at(0)->menu();
    QCOMPARE(second->actions().at(0)->text(), localized("stats_session_menu_change"));
    // The archived project is offered only because the session is on it already. Without that
    // entry no item would be checked.
    QCOMPARE(
        menuTexts(*again), (QStringList { localized("project_free_flow"), "-", "Project 1", "Project 2" }));
    QVERIFY(again->actions().last()->isChecked());
    QVERIFY(!again->actions().at(0)->isChecked());
}

void tst_StatsLedger::runningSessionMenuHasNoDelete()
{
    LedgerRig rig;
    rig.panel.data.stats->beginSession(SessionType::work, 1500);
    rig.vm().markDataChanged();
    rig.sync();
    // A copy of the row, so its session does not depend on what the list does afterwards.
    const StatsLedgerRow live = rig.view->list()->rows().at(0);
    QVERIFY(live.live);
    std::unique_ptr<QMenu> menu(rig.view->list()->makeRowMenu(live.session));
    // A finished session's menu has three entries: the project submenu, a separator and the delete
    // item. For a running one the last two are gone, the separator included.
    QCOMPARE(menu->actions().size(), 1);
}

void tst_StatsLedger::anotherDayScrollsToTheTop()
{
    StatsFile seed = ledgerDay();
    // Twelve more sessions, from 10:00 to 21:00, make 15 lines, more than the view can show at
    // once. The hour is padded to two digits to keep the time string valid.
    for (int i = 0; i < 12; ++i) {
        const QByteArray at
            = QStringLiteral("2024-03-05T%1:00:00Z").arg(10 + i, 2, 10, QLatin1Char('0')).toLatin1();
        seed.sessions << finished(20 + i, at.constData(), 1500, 1500);
    }
    // This session gives the other day a line of its own, so the list stays in place instead of
    // giving way to the empty note.
    seed.sessions << finished(40, "2024-03-04T10:00:00Z", 1500, 1500);
    LedgerRig rig(seed);
    rig.view->show();
    QScrollBar *bar = rig.view->scrollArea()->verticalScrollBar();
    // The scroll range is only known once the shown view has been laid out, so the test waits for
    // it before moving the bar.
    QTRY_VERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // The same day again keeps the place; another day goes back up.
    rig.view->setDay(rig.vm().day().sessions, rig.vm().day().dateKey);
    // Keeping the place matters because a day is set again after each change to its data; a jump
    // to the top would lose the reader's line.
    QCOMPARE(bar->value(), bar->maximum());
    // The new date key is what tells the view that this is another day. The sync must follow,
    // since selecting the day alone does not hand it to the view here.
    rig.vm().selectDay(QStringLiteral("2024-03-04"));
    rig.sync();
    QCOMPARE(bar->value(), 0);
}

// As the class is defined in this source, the moc include has to come after it.
QTEST_MAIN(tst_StatsLedger)
#include "tst_StatsLedger.moc"
