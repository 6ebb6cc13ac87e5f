/*
 * Tests the day chart of the statistics panel from its arithmetic up to the widget. A range of
 * hours taken from the sessions is fitted to a track width, which gives an axis with ticks; hour
 * labels and session bars are then placed on that axis in points. The table cases call the
 * geometry functions directly, while the last test feeds a whole day into a StatsDayRhythmView and
 * reads back its detail line, hover state and accessible children. Hours count as time elapsed
 * since the start of the day, so the time zone is set again before each test.
 */
#include "StatsPanelRig.h"

#include "Tavelune/StatsPanel/StatsDayRhythmView.h"
#include "Tavelune/StatsPanel/StatsTextStyle.h"
#include "Tavelune/MainWindow/FormatHelpers.h"

#include "MoreUI/Localization/Localized.h"

#include <QAccessible>
#include <QMouseEvent>

using namespace Tavelune;
using namespace StatsFixtures;

namespace {

QDateTime dayStart()
{
    // An explicit UTC midnight keeps the expected hours independent of the machine's own zone.
    return QDateTime(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
}

// Active time comes before planned time here. With the default plan of 1500 seconds, an active
// time of 2400 is 900 seconds over plan.
TimerSession finished(int n, const char *start, qint64 active, qint64 planned = 1500)
{
    TimerSession s = sessionAt(n, start);
    s.activeDurationSec = active;
    s.plannedDurationSec = planned;
    return s;
}

StatsDaySnapshot dayOf(QList<TimerSession> sessions)
{
    StatsDaySnapshot day;
    day.dateKey = QStringLiteral("2024-03-05");
    day.date = dayStart();
    day.sessions = std::move(sessions);
    // The span only points into day.sessions, so it is taken after the move has put the sessions
    // there. The daily figures thus come from the same list the view gets.
    day.daily = deriveDailyStats(
        std::span<const TimerSession>(day.sessions.cbegin(), day.sessions.cend()), day.dateKey);
    return day;
}

QList<int> tickHours(const StatsRhythmAxis &axis)
{
    QList<int> hours;
    // Ticks become whole hours since midnight, so the end of the day reads 24 and not 0. The
    // integer division would drop any part of an hour.
    for (const QDateTime &tick : axis.ticks)
        hours << int(dayStart().secsTo(tick) / 3600);
    return hours;
}

} // namespace

class tst_StatsDayRhythm : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and each data row, so the Berlin zone of the
    // daylight saving test cannot reach the cases after it.
    void init() { setZone("UTC"); }
    void axisSteps_data();
    void axisSteps();
    void hourRange_data();
    void hourRange();
    void daylightSavingTicksAreElapsedHours();
    void tickPlacement();
    void barGeometry_data();
    void barGeometry();
    void detailAndHover();
};

void tst_StatsDayRhythm::axisSteps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QList<int>>("ticks");
    // The rows fit 44 points as the least gap between ticks. At 600 points the 12 hourly gaps are
    // 50 points each; at 300 they would be 25, so the step grows to two hours and the gap is 50
    // again.
    QTest::newRow("8-20 at 600") << 8 << 20 << 600.0
                                 << QList { 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 };
    QTest::newRow("8-20 at 300") << 8 << 20 << 300.0 << QList { 8, 10, 12, 14, 16, 18, 20 };
    QTest::newRow("8-20 at 200") << 8 << 20 << 200.0 << QList { 8, 11, 14, 17, 20 };
    QTest::newRow("8-20 at 150") << 8 << 20 << 150.0 << QList { 8, 12, 16, 20 };
    QTest::newRow("8-20 at 100") << 8 << 20 << 100.0 << QList { 8, 14, 20 };
    // Even six-hour steps leave gaps of only 40 points, so the axis falls back to the whole day
    // with one tick at each end.
    QTest::newRow("8-20 at 80 gives up") << 8 << 20 << 80.0 << QList { 0, 24 };
    QTest::newRow("7-20 at 600") << 7 << 20 << 600.0
                                 << QList { 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20 };
    // The 13 hours are no multiple of the two-hour step, so the end moves out to 21, which gives
    // seven gaps of about 57 points.
    QTest::newRow("7-20 at 400") << 7 << 20 << 400.0 << QList { 7, 9, 11, 13, 15, 17, 19, 21 };
    // Two-hour steps would leave 300 / 7, about 42.9 points and just under 44. Three-hour steps
    // run from 7 to 22 in five gaps of 60.
    QTest::newRow("7-20 at 300") << 7 << 20 << 300.0 << QList { 7, 10, 13, 16, 19, 22 };
    // Four-hour steps from 7 to 23 leave 37.5 points, and six-hour steps from 7 would pass 24. The
    // axis therefore starts earlier, at 6, with three gaps of 50.
    QTest::newRow("7-20 at 150") << 7 << 20 << 150.0 << QList { 6, 12, 18, 24 };
    QTest::newRow("width 0") << 8 << 20 << 0.0 << QList { 0, 24 };
}

void tst_StatsDayRhythm::axisSteps()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(qreal, width);
    QFETCH(QList<int>, ticks);
    const auto calendar = StatsCalendar::dayCalendar();
    const StatsRhythmAxis axis = StatsRhythmAxis::make({ start, end }, width, 44, dayStart(), calendar);
    QCOMPARE(tickHours(axis), ticks);
    // Fitting whole steps can move either end away from the range passed in, so the axis must take
    // its ends from the ticks.
    QCOMPARE(axis.start, axis.ticks.front());
    QCOMPARE(axis.end, axis.ticks.back());
}

void tst_StatsDayRhythm::hourRange_data()
{
    QTest::addColumn<QStringList>("starts");
    QTest::addColumn<QList<qint64>>("actives");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // Without sessions the range is 8 to 20. In the rows below sessions only widen it: an early
    // start goes down to its full hour, a late end up to the next one.
    QTest::newRow("none") << QStringList() << QList<qint64>() << 8 << 20;
    QTest::newRow("within the day") << QStringList { "2024-03-05T10:00:00Z" } << QList<qint64> { 1500 } << 8
                                    << 20;
    QTest::newRow("6:30") << QStringList { "2024-03-05T06:30:00Z" } << QList<qint64> { 1500 } << 6 << 20;
    QTest::newRow("00:20") << QStringList { "2024-03-05T00:20:00Z" } << QList<qint64> { 1500 } << 0 << 20;
    // 20:50 plus 1500 seconds is 21:15, which rounds up to 22.
    QTest::newRow("ends 21:15") << QStringList { "2024-03-05T20:50:00Z" } << QList<qint64> { 1500 } << 8
                                << 22;
    // This session ends at 00:15 of the next day, and the range stops at 24 instead of running on.
    QTest::newRow("past midnight") << QStringList { "2024-03-05T23:50:00Z" } << QList<qint64> { 1500 } << 8
                                   << 24;
}

void tst_StatsDayRhythm::hourRange()
{
    QFETCH(QStringList, starts);
    QFETCH(QList<qint64>, actives);
    QFETCH(int, start);
    QFETCH(int, end);
    QList<TimerSession> sessions;
    // Both lists are read by the same index, so a data row needs one active time for each start.
    for (int i = 0; i < starts.size(); ++i)
        sessions << finished(i + 1, starts[i].toLatin1().constData(), actives[i]);
    const auto range = StatsRhythmAxis::hourRange(sessions, dayStart(), StatsCalendar::dayCalendar());
    QCOMPARE(range.first, start);
    QCOMPARE(range.second, end);
}

void tst_StatsDayRhythm::daylightSavingTicksAreElapsedHours()
{
    // The zone is switched before the calendar is made and before any conversion to local time.
    setZone("Europe/Berlin");
    const auto calendar = StatsCalendar::dayCalendar();
    const QDateTime start = calendar.startOfDay(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
    // Three elapsed hours after midnight is 4:00 on the clock, after the skipped hour.
    QCOMPARE(StatsRhythmAxis::hourDate(3, start, calendar).toLocalTime().time().hour(), 4);
    const StatsRhythmAxis axis = StatsRhythmAxis::make({ 0, 24 }, 600, 44, start, calendar);
    QCOMPARE(axis.ticks.size(), size_t(13)); // 24 elapsed hours, step 2
    // Tick 1 lies two elapsed hours after midnight, which the clock shows as 3:00 because it
    // jumped there from 2:00.
    QCOMPARE(StatsDayRhythmView::hourLabel(axis.ticks[1]), QStringLiteral("03"));
    // 24 elapsed hours of a 23-hour day end at 1:00 of the next.
    QCOMPARE(StatsDayRhythmView::hourLabel(axis.ticks[12]), QStringLiteral("01"));
}

void tst_StatsDayRhythm::tickPlacement()
{
    const auto calendar = StatsCalendar::dayCalendar();
    const StatsRhythmAxis axis = StatsRhythmAxis::make({ 8, 20 }, 300, 44, dayStart(), calendar);
    // Seven ticks stand 50 points apart, and each label is 21 wide. The end labels are pushed
    // inward to stay on the track, while the middle one is centred on 150 and so begins at 139.5.
    const auto ticks = hourTicks(axis, 300, 21, &StatsDayRhythmView::hourLabel);
    QCOMPARE(ticks.size(), size_t(7));
    QCOMPARE(ticks.front().x, 0.0);
    QCOMPARE(ticks.front().alignment, Qt::AlignLeft);
    QCOMPARE(ticks.front().text, QStringLiteral("08"));
    QCOMPARE(ticks[3].x, 150 - 10.5);
    QCOMPARE(ticks[3].alignment, Qt::AlignHCenter);
    QCOMPARE(ticks.back().x, 300 - 21.0);
    QCOMPARE(ticks.back().alignment, Qt::AlignRight);
    QVERIFY(hourTicks(axis, 0, 21, &StatsDayRhythmView::hourLabel).empty());
    // Given up at 0-24: both ends read "00".
    const StatsRhythmAxis whole = StatsRhythmAxis::make({ 8, 20 }, 80, 44, dayStart(), calendar);
    const auto ends = hourTicks(whole, 80, 21, &StatsDayRhythmView::hourLabel);
    QCOMPARE(ends.size(), size_t(2));
    QCOMPARE(ends[0].text, QStringLiteral("00"));
    QCOMPARE(ends[1].text, QStringLiteral("00"));
}

void tst_StatsDayRhythm::barGeometry_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<qint64>("active");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("legacy");
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("overtime");
    // The axis 8-20 over 480 points: 40 points an hour.
    QTest::newRow("on plan") << "2024-03-05T09:00:00Z" << qint64(1500) << int(SessionStatus::completed)
                             << false << 40.0 << 1500 * 40.0 / 3600 << 0.0;
    // 2400 seconds against a plan of 1500 is a quarter of an hour over, or 10 points. The overtime
    // is a part of the bar's width, not an addition to it.
    QTest::newRow("15 min over") << "2024-03-05T09:00:00Z" << qint64(2400) << int(SessionStatus::completed)
                                 << false << 40.0 << 2400 * 40.0 / 3600 << 10.0;
    // This session is 300 seconds over plan, yet a cancelled one gets no overtime end. The legacy
    // session in the next row gets none either.
    QTest::newRow("cancelled over") << "2024-03-05T09:00:00Z" << qint64(1800) << int(SessionStatus::cancelled)
                                    << false << 40.0 << 20.0 << 0.0;
    QTest::newRow("legacy over") << "2024-03-05T09:00:00Z" << qint64(2400) << int(SessionStatus::completed)
                                 << true << 40.0 << 2400 * 40.0 / 3600 << 0.0;
    // By scale 20 seconds would be about 0.2 points, so the bar is held at a minimum of 2.
    QTest::newRow("20 seconds") << "2024-03-05T09:00:00Z" << qint64(20) << int(SessionStatus::completed)
                                << false << 40.0 << 2.0 << 0.0;
    // The session runs to 20:09 but its bar is cut where the axis ends. The cut wins over the
    // minimum width: one minute is 0.67 points and is not raised to 2.
    QTest::newRow("near the edge") << "2024-03-05T19:59:00Z" << qint64(600) << int(SessionStatus::completed)
                                   << false << 480 - 40.0 / 60 << 40.0 / 60 << 0.0;
    QTest::newRow("at the edge") << "2024-03-05T20:00:00Z" << qint64(600) << int(SessionStatus::completed)
                                 << false << 480.0 << 0.0 << 0.0;
}

void tst_StatsDayRhythm::barGeometry()
{
    QFETCH(QString, start);
    QFETCH(qint64, active);
    QFETCH(int, status);
    QFETCH(bool, legacy);
    QFETCH(qreal, x);
    QFETCH(qreal, width);
    QFETCH(qreal, overtime);
    TimerSession s = finished(1, start.toLatin1().constData(), active);
    s.status = SessionStatus(status);
    s.legacy = legacy;
    const StatsRhythmAxis axis
        = StatsRhythmAxis::make({ 8, 20 }, 480, 44, dayStart(), StatsCalendar::dayCalendar());
    const StatsRhythmBar bar = StatsRhythmBar::place(s, axis, 480);
    // The tolerance is absolute because the fuzzy comparison behind QCOMPARE is relative and does
    // not work well against 0, which several rows expect.
    QVERIFY2(qAbs(bar.x - x) < 1e-9, qPrintable(QString::number(bar.x)));
    QVERIFY2(qAbs(bar.width - width) < 1e-9, qPrintable(QString::number(bar.width)));
    QVERIFY2(qAbs(bar.overtime - overtime) < 1e-9, qPrintable(QString::number(bar.overtime)));
}

void tst_StatsDayRhythm::detailAndHover()
{
    using K = StatsDetailItem::Kind;
    TimerSession over = finished(1, "2024-03-05T09:00:00Z", 2400);
    TimerSession cancelled = finished(2, "2024-03-05T11:00:00Z", 1800);
    cancelled.status = SessionStatus::cancelled;
    TimerSession running = sessionAt(3, "2024-03-05T12:00:00Z");
    // Without an active duration the session is not finished, so the view counts two of the three.
    running.activeDurationSec.reset();
    StatsDayRhythmView view;
    view.resize(366, view.sizeHint().height());
    view.setDay(dayOf({ over, cancelled, running }));
    QCOMPARE(view.finishedSessions().size(), 2);

    auto items = view.detailItems(); // the day: first start to last end, then the longest focus
    QCOMPARE(items.size(), size_t(2));
    QCOMPARE(items[0].text, StatsTimeFormat::time(over.startedAt));
    QCOMPARE(items[0].end, StatsTimeFormat::time(cancelled.startedAt.addSecs(1800)));
    QCOMPARE(items[1].kind, K::labeled);
    QCOMPARE(items[1].value, qint64(2400));

    // Hover the cancelled bar, then move quickly onto the other one.
    const StatsRhythmAxis axis = view.axis();
    const qreal track = view.contentRect().width();
    const auto centreOf = [&](const TimerSession &s) {
        const StatsRhythmBar bar = StatsRhythmBar::place(s, axis, track);
        return QPointF(view.contentRect().left() + bar.x + bar.width / 2, view.contentRect().top() + 30);
    };
    // sendEvent delivers the move before it returns, so the hover can be read at once, with no
    // event loop in between.
    QMouseEvent move(QEvent::MouseMove, centreOf(cancelled), centreOf(cancelled), Qt::NoButton, {}, {});
    QCoreApplication::sendEvent(&view, &move);
    QCOMPARE(view.hovered(), cancelled.id);
    items = view.detailItems();
    QCOMPARE(items.size(), size_t(4)); // range, duration, extra 5 minutes, cancelled
    // 1800 active seconds less 1500 planned leave 300. The detail line names this extra time even
    // though a cancelled bar has no overtime end.
    QCOMPARE(items[2].kind, K::extra);
    QCOMPARE(items[2].value, qint64(300));
    QCOMPARE(items[3].kind, K::word);

    // A leave clears the state only if it carries the stored id. Without that check, a leave
    // arriving after the next bar's enter would wipe out the new hover.
    std::optional<QUuid> state;
    setHoveredID(state, over.id, true);
    setHoveredID(state, cancelled.id, true);
    setHoveredID(state, over.id, false); // the late leave of the first keeps the second
    QCOMPARE(state, cancelled.id);
    setHoveredID(state, cancelled.id, false);
    QVERIFY(!state);

    // 30 seconds over plan: a thin overtime end but no extra item.
    TimerSession slightly = finished(4, "2024-03-05T14:00:00Z", 1530);
    QVERIFY(StatsRhythmBar::place(slightly, axis, track).overtime > 0);
    QVERIFY(!StatsDayRhythmView::spokenValue(slightly).contains(formattedDuration(30)));

    // The running session has no accessible child, so index 1 is the cancelled one. Qt's
    // accessibility cache owns the interface, and the test must not delete it.
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(card);
    QCOMPARE(card->childCount(), 2);
    QCOMPARE(card->child(1)->text(QAccessible::Name),
        MoreUI::localized("stats_type_focus") + ", " + card->child(1)->text(QAccessible::Value));
    QVERIFY(card->child(1)->text(QAccessible::Value).contains(MoreUI::localized("stats_status_cancelled")));
}

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after it.
QTEST_MAIN(tst_StatsDayRhythm)
#include "tst_StatsDayRhythm.moc"
