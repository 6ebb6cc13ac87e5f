/*
 * Checks the trends card from its arithmetic up to its behaviour. Table-driven tests pin the bar
 * spacing, hit testing and heights of StatsTrendGeometry. The others feed a StatsTrendsView with
 * days made by points() and then read its header, send it pointer and key events, or sample a
 * rendered pixel. The period comes from a store passed to the view, so selecting a period there
 * changes what the view shows.
 */
#include "StatsPanelRig.h"

#include "Tavelune/Stats/TrendSeries.h"
#include "Tavelune/StatsPanel/StatsTrendGeometry.h"
#include "Tavelune/StatsPanel/StatsTrendsView.h"

#include "Tavelune/MainWindow/FormatHelpers.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/AccessibilityFlags.h"

#include <QAccessible>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

using namespace Tavelune;
namespace G = StatsTrendGeometry;

namespace {

// Points for the days ending on 2024-03-05, each with (focus, break) seconds.
std::vector<TrendPoint> points(const QList<std::pair<qint64, qint64>> &figures)
{
    // Noon UTC on the last day fixes the day keys whatever the date of the run. The days come
    // oldest first: seven figures run from 2024-02-28 over the leap day to 2024-03-05.
    const QDateTime end(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    const auto days = trendDays(figures.size(), end, StatsCalendar::dayCalendar());
    std::vector<TrendPoint> made;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        DailyStats d = DailyStats::empty(days[size_t(i)].first);
        d.focusTimeSec = figures[i].first;
        d.breakTimeSec = figures[i].second;
        // The comparison gives 1 or 0, so a day with any seconds counts as one session and a day
        // without them as none.
        d.focusSessionCount = figures[i].first > 0;
        d.breakSessionCount = figures[i].second > 0;
        made.push_back({ days[size_t(i)].second, d });
    }
    return made;
}

void moveTo(QWidget &widget, const QPointF &at)
{
    // The event goes straight to the widget, so hovering can be tested on a view that was never
    // shown and without moving the real pointer.
    QMouseEvent move(QEvent::MouseMove, at, widget.mapToGlobal(at), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(&widget, &move);
}

} // namespace

class tst_StatsTrends : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init() before every test function and every data row, so each case starts in
    // the same zone.
    void init() { setZone("UTC"); }
    void spacingAndWidth_data();
    void spacingAndWidth();
    void barIndex_data();
    void barIndex();
    void barHeights_data();
    void barHeights();
    void dayText();
    void periodAndHeader();
    void pointerSelectsDays();
    void keysChooseBarsAndOpenThePeriodMenu();
    void separatorWithoutColour();
};

void tst_StatsTrends::spacingAndWidth_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("spacing");
    QTest::addColumn<qreal>("bar");
    // Gaps lie between bars, so a count of n has n - 1 of them: 5 bars lose 4 * 6 = 24 points. The
    // rows on both sides of a step pin its limit: 6 points up to 7 bars, 3 up to 30, then 1.
    QTest::newRow("5 days") << 5 << 350.0 << 6.0 << (350 - 24) / 5.0;
    QTest::newRow("week") << 7 << 350.0 << 6.0 << (350 - 36) / 7.0;
    QTest::newRow("8 days") << 8 << 350.0 << 3.0 << (350 - 21) / 8.0;
    QTest::newRow("month") << 30 << 350.0 << 3.0 << (350 - 87) / 30.0;
    QTest::newRow("31 days") << 31 << 350.0 << 1.0 << (350 - 30) / 31.0;
    // (150 - 89) / 90 is about 0.68, so the width is raised to its minimum of 1. The row of bars
    // then needs 90 + 89 = 179 points, more than the card's 150.
    QTest::newRow("quarter in a narrow card") << 90 << 150.0 << 1.0 << 1.0;
    // Without bars the width is 0, not a division by zero.
    QTest::newRow("none") << 0 << 350.0 << 6.0 << 0.0;
}

void tst_StatsTrends::spacingAndWidth()
{
    QFETCH(int, count);
    QFETCH(qreal, width);
    QFETCH(qreal, spacing);
    QFETCH(qreal, bar);
    QCOMPARE(G::barSpacing(count), spacing);
    QCOMPARE(G::barWidth(width, count), bar);
}

void tst_StatsTrends::barIndex_data()
{
    QTest::addColumn<qreal>("x");
    QTest::addColumn<int>("count");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("index"); // -1 for none
    // Seven bars in 350 points are about 44.86 wide and repeat every 50.86. A position divided by
    // that step and rounded down gives the bar, kept within 0 and count - 1.
    QTest::newRow("first") << 0.0 << 7 << 350.0 << 0;
    // 47.9 lies in the gap after the first bar, which ends near 44.86. The second begins near
    // 50.86, so the gap belongs to the bar on its left.
    QTest::newRow("in a gap goes right") << 44.9 + 3 << 7 << 350.0 << 0;
    QTest::newRow("second") << 50.9 << 7 << 350.0 << 1;
    QTest::newRow("past the end") << 400.0 << 7 << 350.0 << 6;
    QTest::newRow("left of the field") << -5.0 << 7 << 350.0 << 0;
    // Bars of the minimum width 1 with a gap of 1 repeat every 2 points: 5 / 2 rounds down to 2.
    QTest::newRow("narrow quarter maps 2 points a day") << 5.0 << 90 << 150.0 << 2;
    QTest::newRow("no bars") << 5.0 << 0 << 150.0 << -1;
}

void tst_StatsTrends::barIndex()
{
    QFETCH(qreal, x);
    QFETCH(int, count);
    QFETCH(qreal, width);
    QFETCH(int, index);
    QCOMPARE(G::barIndex(x, count, width).value_or(-1), index);
}

void tst_StatsTrends::barHeights_data()
{
    QTest::addColumn<qint64>("focus");
    QTest::addColumn<qint64>("breaks");
    QTest::addColumn<qint64>("extra"); // -1 for none
    QTest::addColumn<qint64>("max");
    QTest::addColumn<qreal>("F");
    QTest::addColumn<qreal>("B");
    QTest::addColumn<qreal>("O");
    // Qt Test checks each value against its column's type, so the seconds need qint64(...); a bare
    // 0 would be an int.
    QTest::newRow("empty") << qint64(0) << qint64(0) << qint64(-1) << qint64(3600) << 0.0 << 0.0 << 0.0;
    QTest::newRow("no maximum") << qint64(60) << qint64(0) << qint64(-1) << qint64(0) << 0.0 << 0.0 << 0.0;
    QTest::newRow("focus at the maximum fills the band")
        << qint64(3600) << qint64(0) << qint64(-1) << qint64(3600) << 42.0 << 0.0 << 0.0;
    QTest::newRow("half rounds away from zero")
        << qint64(900) << qint64(0) << qint64(-1) << qint64(3600) << 11.0 << 0.0 << 0.0; // 10.5
    // 1 of 36000 seconds scales to about 0.001 of a point. A part that is not zero still gets its
    // minimum, 2 for focus and 1 for the break, so it stays visible.
    QTest::newRow("minimums") << qint64(1) << qint64(1) << qint64(-1) << qint64(36000) << 2.0 << 1.0 << 0.0;
    QTest::newRow("break only") << qint64(0) << qint64(10) << qint64(-1) << qint64(3600) << 0.0 << 1.0 << 0.0;
    // 1800 of 3600 seconds fill half of the 42 point band. Overtime is drawn as a share of focus,
    // so 4000 seconds are cut to the same 21.
    QTest::newRow("extra above focus fills it")
        << qint64(1800) << qint64(0) << qint64(4000) << qint64(3600) << 21.0 << 0.0 << 21.0;
    QTest::newRow("small extra is at least 1")
        << qint64(1800) << qint64(0) << qint64(1) << qint64(3600) << 21.0 << 0.0 << 1.0;
    // Rounding pushes 41.5 + 1 past the band: the larger focus part gives it up.
    QTest::newRow("over the band: focus lowered")
        << qint64(3558) << qint64(42) << qint64(3558) << qint64(3600) << 41.0 << 1.0 << 41.0;
    // The break's minimum pushes past: the larger break part gives it up.
    QTest::newRow("over the band: break lowered")
        << qint64(30) << qint64(3570) << qint64(-1) << qint64(3600) << 2.0 << 40.0 << 0.0;
    // 20.5 and 21.5 round to 21 and 22, one point over the band. The break part is the larger, so
    // it drops to 21.
    QTest::newRow("over the band: both rounded up")
        << qint64(2050) << qint64(2150) << qint64(-1) << qint64(4200) << 21.0 << 21.0 << 0.0; // 20.5 + 21.5
    // Not reachable from a chart (its maximum is the largest day), but the rule holds.
    QTest::newRow("over the band: a tie lowers focus")
        << qint64(1800) << qint64(1800) << qint64(-1) << qint64(3000) << 17.0 << 25.0 << 0.0;
}

void tst_StatsTrends::barHeights()
{
    QFETCH(qint64, focus);
    QFETCH(qint64, breaks);
    QFETCH(qint64, extra);
    QFETCH(qint64, max);
    QFETCH(qreal, F);
    QFETCH(qreal, B);
    QFETCH(qreal, O);
    // The data rows write -1 for a day without overtime; it becomes nullopt here, which differs
    // from a present zero.
    const G::BarHeights bar
        = G::barHeights(focus, breaks, extra < 0 ? std::nullopt : std::optional(extra), max);
    QCOMPARE(bar.focus, F);
    QCOMPARE(bar.breakTime, B);
    QCOMPARE(bar.overtime, O);
    QVERIFY(bar.total() <= G::bandHeight);
    // The average line uses the same scale as the bars: half the maximum lies at half the band, 42
    // / 2.
    QCOMPARE(G::averageOffset(1800, 3600), 21.0);
}

void tst_StatsTrends::dayText()
{
    QCOMPARE(StatsTrendsView::dayText(QDate(2024, 3, 10), QLocale(QLocale::English, QLocale::UnitedStates)),
        QStringLiteral("Mar 10"));
    // The short month name is asked of QLocale because its spelling comes from Qt's locale data.
    // What is tested is the order, with the day first.
    QCOMPARE(StatsTrendsView::dayText(QDate(2024, 3, 10), QLocale(QLocale::Russian, QLocale::Russia)),
        QStringLiteral("10 ") + QLocale(QLocale::Russian).monthName(3, QLocale::ShortFormat));
}

void tst_StatsTrends::periodAndHeader()
{
    StatsPanelRig rig;
    StatsTrendPeriodStore store(rig.defaults);
    StatsTrendsView view(store);
    view.resize(366, view.sizeHint().height());
    QCOMPARE(view.height(), 83);
    // Day 10 lies outside the last seven points (23 to 29) and day 28 inside, so the two periods
    // give different maximums and active days.
    QList<std::pair<qint64, qint64>> figures(30, { 0, 0 });
    figures[10] = { 3000, 600 };
    figures[28] = { 1500, 0 };
    view.setPoints(points(figures));
    // The week shows the last 7 points: one active day.
    QCOMPARE(view.visibleDays().size(), size_t(7));
    QCOMPARE(view.summary().activeDays, 1);
    QCOMPARE(view.maxDaySeconds(), qint64(1500));
    store.select(StatsTrendPeriod::month);
    QCOMPARE(view.visibleDays().size(), size_t(30));
    // The maximum counts focus and break together: 3000 + 600.
    QCOMPARE(view.maxDaySeconds(), qint64(3600));
    QCOMPARE(view.periodTitle(), MoreUI::localized("stats_last_days.%lld", qint64(30)));

    using K = StatsDetailItem::Kind;
    const auto wide = view.headerItems(1000);
    QCOMPARE(wide.size(), size_t(4)); // focus, break, counts, labelled average
    QCOMPARE(wide[3].kind, K::labeled);
    // 3000 + 1500 seconds of focus over days 10 to 29, which are 20 days, give 225. The idle days
    // before the first active one are left out, and the break is not counted.
    QCOMPARE(wide[3].value, qint64(4500 / 20)); // from the first active day on
    // The exact width of the first shortened form, so the header must choose that form and not one
    // shorter still.
    const qreal level1 = StatsDetailLine::width(view.summaryItems(1), StatsTextStyle::detail());
    const auto narrower = view.headerItems(level1);
    QCOMPARE(narrower.size(), size_t(3)); // the break duration goes first
    QCOMPARE(narrower[2].kind, K::labeled);
    const auto narrowest = view.headerItems(10);
    QCOMPARE(narrowest[2].kind, K::duration); // then the average loses its label
    QVERIFY(view.summaryAccessibilityLabel().contains(
        MoreUI::localized("stats_a11y_average_per_day.%@", formattedDuration(225))));

    StatsTrendsView quiet(store);
    // The shared store still stands at the month, so five points are fewer than the period asks
    // for.
    quiet.setPoints(points(QList<std::pair<qint64, qint64>>(5, { 0, 0 })));
    QVERIFY(quiet.headerItems(1000).empty()); // no activity: no header detail
    QCOMPARE(quiet.visibleDays().size(), size_t(5)); // fewer points than the period
    // Nor an empty summary for a screen reader: the title and the bars alone.
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(&quiet);
    QCOMPARE(card->childCount(), 6);
    for (int i = 0; i < card->childCount(); ++i)
        QVERIFY(!card->child(i)->text(QAccessible::Name).isEmpty());
}

void tst_StatsTrends::pointerSelectsDays()
{
    StatsPanelRig rig;
    StatsTrendPeriodStore store(rig.defaults);
    StatsTrendsView view(store);
    view.resize(366, view.sizeHint().height());
    QList<std::pair<qint64, qint64>> figures(7, { 0, 0 });
    figures[6] = { 1500, 300 };
    view.setPoints(points(figures));
    QSignalSpy selected(&view, &StatsTrendsView::selectRequested);
    const QRectF field = view.fieldRect();
    const qreal step = G::barWidth(field.width(), 7) + 6;
    // Two steps past the left edge and 2 points more lands inside the third bar, the day
    // 2024-03-01.
    const QPointF third(field.left() + 2 * step + 2, field.center().y());
    moveTo(view, third);
    QCOMPARE(view.hoveredKey(), QStringLiteral("2024-03-01"));
    const auto hovered = view.headerItems(1000); // an empty day: its date, zero focus, zero counts
    QCOMPARE(hovered.size(), size_t(3));
    QCOMPARE(hovered[0].text, StatsTrendsView::dayText(QDate(2024, 3, 1)));
    QTest::mouseClick(&view, Qt::LeftButton, {}, third.toPoint());
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.front().front().toString(), QStringLiteral("2024-03-01"));
    // The y of 2 is above the bars, so the hover ends although x is still over the first bar.
    moveTo(view, QPointF(field.left() + 5, 2)); // out of the field
    QVERIFY(!view.hoveredKey());

    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(&view);
    QCOMPARE(card->childCount(), 9); // the title, seven bars, the summary
    QCOMPARE(card->child(0)->role(), QAccessible::Heading);
    QCOMPARE(card->child(0)->text(QAccessible::Description), MoreUI::localized("stats_trend_period_hint"));
    // Child 0 is the title, so bar i is child i + 1: the last day is child 7 and the day before it
    // child 6.
    view.setSelectedKey("2024-03-05");
    QVERIFY(card->child(7)->state().selected);
    QCOMPARE(card->child(7)->text(QAccessible::Description), MoreUI::localized("stats_a11y_select_day"));
    QVERIFY(card->child(7)
                ->text(QAccessible::Name)
                .startsWith(StatsTrendsView::dayText(QDate(2024, 3, 5)) + ", "));
    card->child(6)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(selected.back().front().toString(), QStringLiteral("2024-03-04"));
}

void tst_StatsTrends::separatorWithoutColour()
{
    StatsPanelRig rig;
    StatsTrendPeriodStore store(rig.defaults);
    StatsTrendsView view(store);
    view.resize(366, view.sizeHint().height());
    view.setPoints(points({ { 1800, 1800 }, { 3600, 0 } })); // focus 21 and break 21 points high
    const QRectF field = view.fieldRect();
    // The sampled row is top + 20. Focus takes the lowest 21 rows, top + 21 to top + 41, so this
    // is the lowest row of the break part, where the separator is drawn.
    const QPoint border(int(field.left() + G::barWidth(field.width(), 2) / 2), int(field.top() + 42 - 22));
    const auto colourAt = [&view, border] {
        QImage image(view.size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        view.render(&image, {}, {}, QWidget::DrawChildren);
        return image.pixelColor(border);
    };
    const FocusPalette &palette = ThemeManager::shared().palette();
    QCOMPARE(colourAt().rgb(), palette.breakTime.rgb());
    MoreUI::AccessibilityFlags::shared().setDifferentiateWithoutColor(true);
    const QColor marked = colourAt();
    // The flags are shared by the whole process. The flag is put back before the comparison
    // because a failing QCOMPARE returns at once and would leave it set for later tests.
    MoreUI::AccessibilityFlags::shared().setDifferentiateWithoutColor(false);
    QCOMPARE(marked.rgb(), palette.graphicMuted.rgb());
}

void tst_StatsTrends::keysChooseBarsAndOpenThePeriodMenu()
{
    StatsPanelRig rig;
    StatsTrendPeriodStore store(rig.defaults);
    StatsTrendsView view(store);
    view.resize(366, view.sizeHint().height());
    view.setPoints(points(QList<std::pair<qint64, qint64>>(7, { 0, 0 })));
    view.setSelectedKey("2024-03-05");
    QSignalSpy selected(&view, &StatsTrendsView::selectRequested);
    view.show();
    // Keyboard focus needs an active window, so the keys are sent only after this wait.
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QCOMPARE(view.focusPolicy(), Qt::TabFocus);
    view.setFocus(Qt::TabFocusReason);

    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.back().front().toString(), QStringLiteral("2024-03-04"));
    // Before the bars comes the card's title: walking onto it chooses
    // nothing, Space opens its period menu.
    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(selected.size(), 1);
    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.back().front().toString(), QStringLiteral("2024-02-28"));
    // From the first bar, Left goes back to the title, so no further day is requested.
    QTest::keyClick(&view, Qt::Key_Left);
    QCOMPARE(selected.size(), 2);
    bool menuShown = false;
    // Set before the key press because it must fire while keyClick() is still running: menuShown
    // is checked right after. Closing the menu lets the key press return.
    QTimer::singleShot(0, [&menuShown] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            menuShown = true;
            menu->close();
        }
    });
    QTest::keyClick(&view, Qt::Key_Space);
    QVERIFY(menuShown);
}

QTEST_MAIN(tst_StatsTrends)
#include "tst_StatsTrends.moc"
