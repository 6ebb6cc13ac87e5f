/*
 * Checks adding to a date, replacing one part of it, finding where a calendar unit begins or ends,
 * and rounding to minutes. Nearly all cases are rows of one table: the op text picks a call in
 * operations(), which runs it and compares the resulting instant. The process zone and the default
 * locale are shared state: the zone is restored after each test, and the locale is set anew for
 * each row because it decides on which day a week starts.
 */
#include "Vodoziriru/Extensions/Date+Arithmetic.h"

#include <QTest>

#include <time.h>

using namespace Vodoziriru;
using C = Calendar::Component;

namespace {

// Names the zone outright, so the instant does not depend on the TZ value in force.
QDateTime berlin(QDate d, QTime t)
{
    return QDateTime(d, t, QTimeZone("Europe/Berlin"));
}

QDateTime utc(QDate d, QTime t)
{
    return QDateTime(d, t, QTimeZone::utc());
}

// An invalid date in the expected column means that the call must return nothing.
const QDateTime absent;

} // namespace

class tst_DateArithmetic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void operations_data();
    void operations();
    void addInPlace();
    void dayBeginsAfterMidnightGap();
};

void tst_DateArithmetic::initTestCase()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void tst_DateArithmetic::cleanup()
{
    // Runs after each row and test, even one that stopped at a failed check, and so undoes the
    // zone switch in dayBeginsAfterMidnightGap().
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void tst_DateArithmetic::operations_data()
{
    // The text must match a key of the map in operations(). Rows whose operation takes no unit or
    // value carry 0 there.
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("unit");
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("expected"); // invalid: no result

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QDateTime wed = berlin({ 2024, 3, 6 }, { 10, 20 });
    const QDateTime t101520 = berlin({ 2024, 4, 10 }, { 10, 15, 20 });

    // 31 February does not exist, so the day is lowered to the 28th instead of running on into
    // March.
    QTest::newRow("adding month clamps")
        << "adding" << int(C::month) << 1ll << us << berlin({ 2023, 1, 31 }, { 10, 0 })
        << berlin({ 2023, 2, 28 }, { 10, 0 });
    QTest::newRow("adding day -1 to leap day")
        << "adding" << int(C::day) << -1ll << us << berlin({ 2024, 3, 1 }, { 8, 0 })
        << berlin({ 2024, 2, 29 }, { 8, 0 });
    // 02:30 is skipped on 31 March, so the result moves one hour on to 03:30.
    QTest::newRow("adding day over spring change keeps wall clock")
        << "adding" << int(C::day) << 1ll << us << berlin({ 2024, 3, 30 }, { 2, 30 })
        << berlin({ 2024, 3, 31 }, { 3, 30 });
    // Hours count real time: from 01:00, one hour leads to 03:00 because of the gap, and the
    // second to 04:00.
    QTest::newRow("adding hours is elapsed time")
        << "adding" << int(C::hour) << 2ll << us << berlin({ 2024, 3, 31 }, { 1, 0 })
        << berlin({ 2024, 3, 31 }, { 4, 0 });
    QTest::newRow("adding weeks") << "adding" << int(C::weekOfYear) << -2ll << us << wed
                                  << berlin({ 2024, 2, 21 }, { 10, 20 });

    // Replacing a part refuses values out of range rather than carrying them: year 0, 31 April,
    // minute 60 and weekday 8 give no result.
    QTest::newRow("changing year 0") << "changing" << int(C::year) << 0ll << us << t101520 << absent;
    QTest::newRow("changing year") << "changing" << int(C::year) << 2020ll << us << t101520
                                   << berlin({ 2020, 4, 10 }, { 10, 15, 20 });
    QTest::newRow("changing day 31 in april") << "changing" << int(C::day) << 31ll << us << t101520 << absent;
    QTest::newRow("changing hour 23")
        << "changing" << int(C::hour) << 23ll << us << t101520 << berlin({ 2024, 4, 10 }, { 23, 15, 20 });
    QTest::newRow("changing minute 60") << "changing" << int(C::minute) << 60ll << us << t101520 << absent;
    // Weekdays count from Sunday as 1, so 2 is Monday. The date moves within its own week, from
    // Wednesday 6 March back to 4 March.
    QTest::newRow("changing weekday within the week")
        << "changing" << int(C::weekday) << 2ll << us << wed << berlin({ 2024, 3, 4 }, { 10, 20 });
    // The German week runs from Monday 4 to Sunday 10 March, so Sunday lies ahead; in a week that
    // starts on Sunday it would be 3 March.
    QTest::newRow("changing weekday sunday, week from monday")
        << "changing" << int(C::weekday) << 1ll << de << wed << berlin({ 2024, 3, 10 }, { 10, 20 });
    QTest::newRow("changing weekday 8") << "changing" << int(C::weekday) << 8ll << us << wed << absent;
    QTest::newRow("changing quarter") << "changing" << int(C::quarter) << 2ll << us << wed << absent;

    QTest::newRow("beginning of month")
        << "beginning" << int(C::month) << 0ll << us << berlin({ 2024, 3, 15 }, { 10, 20 })
        << berlin({ 2024, 3, 1 }, { 0, 0 });
    QTest::newRow("beginning of year")
        << "beginning" << int(C::year) << 0ll << us << wed << berlin({ 2024, 1, 1 }, { 0, 0 });
    QTest::newRow("beginning of week from sunday")
        << "beginning" << int(C::weekOfYear) << 0ll << us << wed << berlin({ 2024, 3, 3 }, { 0, 0 });
    QTest::newRow("beginning of week from monday")
        << "beginning" << int(C::weekOfMonth) << 0ll << de << wed << berlin({ 2024, 3, 4 }, { 0, 0 });
    // 2 January 2021 is a Saturday whose week started on Monday 28 December, so the result may lie
    // in the previous year.
    QTest::newRow("beginning of week across the year")
        << "beginning" << int(C::weekOfYear) << 0ll << de << berlin({ 2021, 1, 2 }, { 9, 0 })
        << berlin({ 2020, 12, 28 }, { 0, 0 });
    // Noon is on summer time but midnight still on winter time. Going back 12 elapsed hours would
    // give 23:00 on 30 March.
    QTest::newRow("beginning of day on spring change")
        << "beginning" << int(C::day) << 0ll << us << berlin({ 2024, 3, 31 }, { 12, 0 })
        << berlin({ 2024, 3, 31 }, { 0, 0 });
    // In this row and the next the Berlin clock shows 02:30:20, once in summer and once in winter
    // time. Each must keep its own occurrence; rebuilding the time from the clock reading alone
    // could shift one by an hour.
    QTest::newRow("beginning of minute, first of the repeated hour")
        << "beginning" << int(C::minute) << 0ll << us << utc({ 2024, 10, 27 }, { 0, 30, 20 })
        << utc({ 2024, 10, 27 }, { 0, 30 });
    QTest::newRow("beginning of minute, second of the repeated hour")
        << "beginning" << int(C::minute) << 0ll << us << utc({ 2024, 10, 27 }, { 1, 30, 20 })
        << utc({ 2024, 10, 27 }, { 1, 30 });
    // Units without a start of their own here give no result.
    QTest::newRow("beginning of era") << "beginning" << int(C::era) << 0ll << us << wed << absent;
    QTest::newRow("beginning of weekday") << "beginning" << int(C::weekday) << 0ll << us << wed << absent;
    QTest::newRow("beginning of nanosecond")
        << "beginning" << int(C::nanosecond) << 0ll << us << wed << absent;

    // The end of a unit is its last whole second, 23:59:59, with no milliseconds.
    QTest::newRow("end of leap february")
        << "end" << int(C::month) << 0ll << us << berlin({ 2024, 2, 15 }, { 9, 0 })
        << berlin({ 2024, 2, 29 }, { 23, 59, 59 });
    QTest::newRow("end of year") << "end" << int(C::year) << 0ll << us << wed
                                 << berlin({ 2024, 12, 31 }, { 23, 59, 59 });
    QTest::newRow("end of hour") << "end" << int(C::hour) << 0ll << us
                                 << berlin({ 2024, 3, 6 }, { 10, 20, 30 })
                                 << berlin({ 2024, 3, 6 }, { 10, 59, 59 });
    QTest::newRow("end of second drops the fraction")
        << "end" << int(C::second) << 0ll << us << berlin({ 2024, 3, 6 }, { 10, 0, 5, 300 })
        << berlin({ 2024, 3, 6 }, { 10, 0, 5 });
    // The day has 23 hours here and 25 in the autumn row, so adding a fixed 24 hours to its start
    // would miss the end.
    QTest::newRow("end of spring-change day")
        << "end" << int(C::day) << 0ll << us << berlin({ 2024, 3, 31 }, { 1, 0 })
        << berlin({ 2024, 3, 31 }, { 23, 59, 59 });
    QTest::newRow("end of autumn-change day")
        << "end" << int(C::day) << 0ll << us << berlin({ 2024, 10, 27 }, { 4, 0 })
        << berlin({ 2024, 10, 27 }, { 23, 59, 59 });
    QTest::newRow("end of week") << "end" << int(C::weekOfYear) << 0ll << us << wed
                                 << berlin({ 2024, 3, 9 }, { 23, 59, 59 });
    QTest::newRow("end of quarter") << "end" << int(C::quarter) << 0ll << us << wed << absent;

    // Adds a rounding row that starts on 6 March; the target day is passed in because rounding up
    // can cross midnight.
    const auto round = [&](const char *name, const char *op, QTime from, QDate toDay, QTime to) {
        QTest::newRow(name) << op << 0 << 0ll << us << berlin({ 2024, 3, 6 }, from) << berlin(toDay, to);
    };
    const QDate same(2024, 3, 6);
    const QDate next(2024, 3, 7);
    // Just the minute counts: 12 is nearer to 10 than to 15, and the 59 seconds do not tip it
    // over.
    round("5 min, seconds ignored", "nearest5", { 10, 12, 59 }, same, { 10, 10 });
    round("5 min, up", "nearest5", { 10, 13 }, same, { 10, 15 });
    round("5 min, into next hour", "nearest5", { 10, 58 }, same, { 11, 0 });
    round("5 min, into next day", "nearest5", { 23, 58 }, next, { 0, 0 });
    round("10 min, down", "nearest10", { 10, 14, 59 }, same, { 10, 10 });
    // An exact half goes up: minute 15 lies midway between 10 and 20 and gives 20.
    round("10 min, up", "nearest10", { 10, 15 }, same, { 10, 20 });
    // The midpoint is 7.5 minutes, so 7 goes down to 0 and 8 goes up to 15.
    round("quarter, down", "nearest15", { 10, 7 }, same, { 10, 0 });
    round("quarter, up", "nearest15", { 10, 8 }, same, { 10, 15 });
    round("half, down", "nearest30", { 10, 14 }, same, { 10, 0 });
    round("half, up", "nearest30", { 10, 15 }, same, { 10, 30 });
    // Minute 45 is midway between 30 and 60, so it goes up and carries into the hour.
    round("half, into next hour", "nearest30", { 10, 45 }, same, { 11, 0 });
    round("hour, down", "nearest60", { 10, 29, 59 }, same, { 10, 0 });
    round("hour, up", "nearest60", { 10, 30 }, same, { 11, 0 });
    round("hour, into next day", "nearest60", { 23, 30 }, next, { 0, 0 });

    // Noon stays noon although 23 hours pass; 24 elapsed hours would give 13:00.
    QTest::newRow("tomorrow over spring change")
        << "tomorrow" << 0 << 0ll << us << berlin({ 2024, 3, 30 }, { 12, 0 })
        << berlin({ 2024, 3, 31 }, { 12, 0 });
    QTest::newRow("yesterday over autumn change")
        << "yesterday" << 0 << 0ll << us << berlin({ 2024, 10, 28 }, { 12, 0 })
        << berlin({ 2024, 10, 27 }, { 12, 0 });
}

void tst_DateArithmetic::operations()
{
    QFETCH(QString, op);
    QFETCH(int, unit);
    QFETCH(qlonglong, value);
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, expected);
    // Must come before the call, because the week rows expect Sunday or Monday as first day
    // according to this locale.
    QLocale::setDefault(locale);

    const auto u = C(unit);
    // The common optional return type lets one comparison serve each operation. Building the map
    // runs none of them; at() then picks one, and throws if a row names an unknown operation.
    const std::map<QString, std::function<std::optional<QDateTime>()>> ops {
        { "adding", [&] { return adding(start, u, value); } },
        { "changing", [&] { return changing(start, u, value); } },
        { "beginning", [&] { return beginning(start, u); } },
        { "end", [&] { return end(start, u); } },
        { "nearest5", [&] { return nearestFiveMinutes(start); } },
        { "nearest10", [&] { return nearestTenMinutes(start); } },
        { "nearest15", [&] { return nearestQuarterHour(start); } },
        { "nearest30", [&] { return nearestHalfHour(start); } },
        { "nearest60", [&] { return nearestHour(start); } },
        { "tomorrow", [&] { return tomorrow(start); } },
        { "yesterday", [&] { return yesterday(start); } },
    };
    const std::optional<QDateTime> result = ops.at(op)();
    QCOMPARE(result.has_value(), expected.isValid());
    // Compares the instant alone, so the zone of the returned date plays no part.
    if (result)
        QCOMPARE(result->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

void tst_DateArithmetic::addInPlace()
{
    QDateTime date = berlin({ 2024, 3, 1 }, { 8, 0 });
    add(date, C::day, -1);
    QCOMPARE(date, berlin({ 2024, 2, 29 }, { 8, 0 }));
    // A unit that cannot be added leaves the date as it was.
    add(date, C::era, 1);
    QCOMPARE(date, berlin({ 2024, 2, 29 }, { 8, 0 }));
}

void tst_DateArithmetic::dayBeginsAfterMidnightGap()
{
    // Clocks there moved from 00:00 to 01:00 on this day.
    qputenv("TZ", "America/Sao_Paulo");
    // Makes the C library use the new TZ, so that the process zone matches the zone of the date
    // below.
    tzset();
    const QTimeZone zone("America/Sao_Paulo");
    const auto start = beginning(QDateTime(QDate(2018, 11, 4), QTime(12, 0), zone), C::day);
    QVERIFY(start);
    // Midnight is missing on this day, so its first moment is 01:00. Converting to the zone first
    // makes the check independent of the zone the result carries.
    QCOMPARE(start->toTimeZone(zone).time(), QTime(1, 0));
    QCOMPARE(start->toTimeZone(zone).date(), QDate(2018, 11, 4));
}

QTEST_GUILESS_MAIN(tst_DateArithmetic)
#include "tst_DateArithmetic.moc"
