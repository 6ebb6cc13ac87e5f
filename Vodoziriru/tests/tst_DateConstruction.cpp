/*
 * Checks building a date from calendar parts, reading the parts back, week numbers, and setting
 * single parts in place. Building carries parts that are out of range into the next larger unit,
 * whereas the setters refuse them and leave the date unchanged. Parts are read in the process
 * zone, forced to Berlin at the start, whatever zone the date carries. Week numbers follow the
 * default locale, which is reset before each row because weekNumbers() changes it.
 */
#include "Vodoziriru/Extensions/Date+Construction.h"

#include <QTest>

#include <time.h>

using namespace Vodoziriru;
using C = Calendar::Component;

namespace {

// Marks a part to be passed as absent, since a list of plain integers has no empty value. No row
// uses this number as a real part.
constexpr qlonglong unset = std::numeric_limits<qlonglong>::min();

QDateTime berlin(QDate d, QTime t)
{
    return QDateTime(d, t, QTimeZone("Europe/Berlin"));
}

// Turns one list entry into the optional argument that makeDate() takes; index must lie within the
// list.
std::optional<qint64> part(const QList<qlonglong> &parts, int index)
{
    return parts[index] == unset ? std::nullopt : std::optional<qint64>(parts[index]);
}

} // namespace

class tst_DateConstruction : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void buildFromParts_data();
    void buildFromParts();
    void buildWithDefaultsIsNow();
    void buildWithoutCalendarIsAbsent();
    void readParts_data();
    void readParts();
    void weekNumbers_data();
    void weekNumbers();
    void daysInMonth();
    void setters_data();
    void setters();
    void unixTimestamp();
};

void tst_DateConstruction::initTestCase()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void tst_DateConstruction::init()
{
    // Qt Test calls this before each row as well as before each plain test, so a German locale
    // left by weekNumbers() does not reach later tests.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_DateConstruction::buildFromParts_data()
{
    QTest::addColumn<QList<qlonglong>>("parts"); // era, year, month, day, hour, minute, second, nanosecond
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<QDateTime>("expected");

    const QTimeZone local("Europe/Berlin");
    const QDateTime utc2024 = QDateTime(QDate(2024, 1, 10), QTime(8, 30), QTimeZone::utc());
    // 123,000,000 nanoseconds come out as 123 milliseconds.
    QTest::newRow("plain") << QList<qlonglong> { 1, 2024, 3, 5, 14, 7, 9, 123'000'000 } << local
                           << berlin({ 2024, 3, 5 }, { 14, 7, 9, 123 });
    // 2023 is no leap year, so day 29 of February becomes 1 March.
    QTest::newRow("day carried") << QList<qlonglong> { 1, 2023, 2, 29, 10, 0, 0, 0 } << local
                                 << berlin({ 2023, 3, 1 }, { 10, 0 });
    QTest::newRow("month 13") << QList<qlonglong> { 1, 2023, 13, 5, 0, 0, 0, 0 } << local
                              << berlin({ 2024, 1, 5 }, { 0, 0 });
    // Carrying runs through several units: 61 minutes after 23:00 is 00:01 on 1 January, and
    // second -1 brings that to 00:00:59.
    QTest::newRow("minute 60 and negative second") << QList<qlonglong> { 1, 2023, 12, 31, 23, 61, -1, 0 }
                                                   << local << berlin({ 2024, 1, 1 }, { 0, 0, 59 });
    // Time parts passed as absent count as zero, and an absent era as the common era. Leaving the
    // arguments out altogether means the current time instead, as buildWithDefaultsIsNow() checks.
    QTest::newRow("time parts unset") << QList<qlonglong> { unset, 2024, 6, 1, unset, unset, unset, unset }
                                      << local << berlin({ 2024, 6, 1 }, { 0, 0 });
    // 7200 is an offset in seconds, so 10:30 there is 08:30 UTC.
    QTest::newRow("other zone") << QList<qlonglong> { 1, 2024, 1, 10, 10, 30, 0, 0 } << QTimeZone(7200)
                                << utc2024;
    // 02:30 does not exist on this day. The expected 01:30 UTC is 03:30 in Berlin summer time.
    QTest::newRow("skipped hour moves forward") << QList<qlonglong> { 1, 2024, 3, 31, 2, 30, 0,
        0 } << local << QDateTime(QDate(2024, 3, 31), QTime(1, 30), QTimeZone::utc());
    // 02:30 happens twice; the first is still on summer time, two hours ahead, hence 00:30 UTC.
    QTest::newRow("repeated hour takes the first") << QList<qlonglong> { 1, 2024, 10, 27, 2, 30, 0,
        0 } << local << QDateTime(QDate(2024, 10, 27), QTime(0, 30), QTimeZone::utc());
    // Era 0 counts years backwards from the common era. Its year 1 is -1 for QDate, which has no
    // year zero.
    QTest::newRow("before the common era") << QList<qlonglong> { 0, 1, 12, 31, 12, 0, 0,
        0 } << QTimeZone::utc() << QDateTime(QDate(-1, 12, 31), QTime(12, 0), QTimeZone::utc());
}

void tst_DateConstruction::buildFromParts()
{
    QFETCH(QList<qlonglong>, parts);
    QFETCH(QTimeZone, zone);
    QFETCH(QDateTime, expected);
    const auto built = makeDate(Calendar::current(), zone, part(parts, 0), part(parts, 1), part(parts, 2),
        part(parts, 3), part(parts, 4), part(parts, 5), part(parts, 6), part(parts, 7));
    QVERIFY(built);
    // Compares instants, since rows give the expected date in Berlin time or in UTC.
    QCOMPARE(built->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

void tst_DateConstruction::buildWithDefaultsIsNow()
{
    // The two clock readings enclose the call, so the built date has to fall between them, give or
    // take a second.
    const QDateTime before = QDateTime::currentDateTime();
    const auto built = makeDate();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(built);
    // Each default part is read from the clock on its own, so a second may roll over in between.
    QVERIFY(*built >= before.addSecs(-1));
    QVERIFY(*built <= after.addSecs(1));
}

void tst_DateConstruction::buildWithoutCalendarIsAbsent()
{
    // Without a calendar there is no result, even though each part is valid.
    QVERIFY(!makeDate(std::nullopt, QTimeZone::utc(), 1, 2024, 1, 1, 0, 0, 0, 0));
    // 10:30 at +2 hours is 08:30 UTC and 09:30 in Berlin in January. The hour is read in the local
    // zone, not in the one used for building.
    QCOMPARE(hour(*makeDate(Calendar::current(), QTimeZone(7200), 1, 2024, 1, 10, 10, 30, 0, 0)), 9);
}

void tst_DateConstruction::readParts_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QList<qlonglong>>(
        "parts"); // era, year, month, day, weekday, hour, minute, second, ms, quarter

    // Weekday 3 is Tuesday, counted from Sunday as 1.
    QTest::newRow("winter") << berlin({ 2024, 3, 5 }, { 14, 7, 9, 999 })
                            << QList<qlonglong> { 1, 2024, 3, 5, 3, 14, 7, 9, 999, 1 };
    // 22:30 UTC on 30 June is 00:30 on 1 July in Berlin, which changes the month, day, weekday and
    // even the quarter.
    QTest::newRow("read in the local zone") << QDateTime(QDate(2024, 6, 30), QTime(22, 30), QTimeZone::utc())
                                            << QList<qlonglong> { 1, 2024, 7, 1, 2, 0, 30, 0, 0, 3 };
    QTest::newRow("april") << berlin({ 2024, 4, 1 }, { 0, 0 })
                           << QList<qlonglong> { 1, 2024, 4, 1, 2, 0, 0, 0, 0, 2 };
    QTest::newRow("december") << berlin({ 2023, 12, 31 }, { 23, 59, 59 })
                              << QList<qlonglong> { 1, 2023, 12, 31, 1, 23, 59, 59, 0, 4 };
    // A negative QDate year splits into era 0 and a positive year, here 44.
    QTest::newRow("before the common era")
        << berlin({ -44, 3, 15 }, { 12, 0 }) << QList<qlonglong> { 0, 44, 3, 15, 6, 12, 0, 0, 0, 1 };
}

void tst_DateConstruction::readParts()
{
    QFETCH(QDateTime, date);
    QFETCH(QList<qlonglong>, parts);
    const QList<qlonglong> read { era(date), year(date), month(date), day(date), weekday(date), hour(date),
        minute(date), second(date), millisecond(date), quarter(date) };
    QCOMPARE(read, parts);
    // QDateTime stores whole milliseconds, so the last six digits of the nanosecond are zero.
    QCOMPARE(nanosecond(date), millisecond(date) * 1'000'000);
}

void tst_DateConstruction::weekNumbers_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<qlonglong>("weekOfYear");
    QTest::addColumn<qlonglong>("weekOfMonth");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // In the US, weeks start on Sunday and the week holding 1 January is week 1, even if it has
    // just one day in the new year.
    QTest::newRow("us new year sunday") << us << QDate(2023, 1, 1) << 1ll << 1ll;
    // German weeks start on Monday and need four days in a year or month to count as its first.
    // This Sunday therefore belongs to week 52 of 2022 and comes before week 1 of January, which
    // gives 0.
    QTest::newRow("de new year sunday belongs to last year") << de << QDate(2023, 1, 1) << 52ll << 0ll;
    // The week from 29 December holds 1 January 2025, so it is week 1 of the year, yet the fifth
    // week of December, which began on a Sunday.
    QTest::newRow("us late december is next year's week 1") << us << QDate(2024, 12, 29) << 1ll << 5ll;
    QTest::newRow("de late december") << de << QDate(2024, 12, 29) << 52ll << 4ll;
    // 1 to 3 March are just three days of a week, too few to count in Germany, so Monday 4 March
    // opens week 1. In the US row those days already form week 1 or start week 2.
    QTest::newRow("de monday") << de << QDate(2024, 3, 4) << 10ll << 1ll;
    QTest::newRow("us monday") << us << QDate(2024, 3, 4) << 10ll << 2ll;
}

void tst_DateConstruction::weekNumbers()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(qlonglong, weekOfYear);
    QFETCH(qlonglong, weekOfMonth);
    QLocale::setDefault(locale);
    const QDateTime noon = berlin(date, { 12, 0 });
    // The namespace is spelled out because the fetched variables hide the functions of the same
    // name.
    QCOMPARE(Vodoziriru::weekOfYear(noon), weekOfYear);
    QCOMPARE(Vodoziriru::weekOfMonth(noon), weekOfMonth);
}

void tst_DateConstruction::daysInMonth()
{
    const Calendar calendar = Calendar::current();
    // The day and time within the month must not matter: the first midnight and the last minute of
    // February both give 29.
    QCOMPARE(calendar.numberOfDaysInMonth(berlin({ 2024, 2, 1 }, { 0, 0 })), 29);
    QCOMPARE(calendar.numberOfDaysInMonth(berlin({ 2024, 2, 29 }, { 23, 59 })), 29);
    QCOMPARE(calendar.numberOfDaysInMonth(berlin({ 2023, 2, 15 }, { 0, 0 })), 28);
    QCOMPARE(calendar.numberOfDaysInMonth(berlin({ 2023, 4, 15 }, { 0, 0 })), 30);
}

void tst_DateConstruction::setters_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<qlonglong>("value");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("expected");

    const QDateTime april = berlin({ 2024, 4, 10 }, { 10, 15, 20 });
    const int ms = -1; // the millisecond setter, which has no unit of its own
    // Where a setter must refuse the value, the expected date equals the start. Day 31 is not
    // lowered to 30.
    QTest::newRow("day 31 in april") << int(C::day) << 31ll << april << april;
    QTest::newRow("day 30 in april") << int(C::day) << 30ll << april
                                     << berlin({ 2024, 4, 30 }, { 10, 15, 20 });
    QTest::newRow("hour 24") << int(C::hour) << 24ll << april << april;
    QTest::newRow("hour 23") << int(C::hour) << 23ll << april << berlin({ 2024, 4, 10 }, { 23, 15, 20 });
    QTest::newRow("minute 59") << int(C::minute) << 59ll << april << berlin({ 2024, 4, 10 }, { 10, 59, 20 });
    QTest::newRow("second -1") << int(C::second) << -1ll << april << april;
    // Unlike setDay(), setting the month adapts the day: 31 January becomes 29 February. The
    // leap-day row does the same for the year.
    QTest::newRow("month 2 on january 31")
        << int(C::month) << 2ll << berlin({ 2024, 1, 31 }, { 9, 0 }) << berlin({ 2024, 2, 29 }, { 9, 0 });
    QTest::newRow("year 0") << int(C::year) << 0ll << april << april;
    QTest::newRow("year -5") << int(C::year) << -5ll << april << april;
    QTest::newRow("year on leap day")
        << int(C::year) << 2025ll << berlin({ 2024, 2, 29 }, { 8, 0 }) << berlin({ 2025, 2, 28 }, { 8, 0 });
    // The value is cut to 999 milliseconds; rounding up would spill into the next second.
    QTest::newRow("nanosecond") << int(C::nanosecond) << 999'999'999ll << april
                                << berlin({ 2024, 4, 10 }, { 10, 15, 20, 999 });
    QTest::newRow("millisecond 1000") << ms << 1000ll << april << april;
    // Going from 900 to 250 moves backwards within second 20 and must not advance to the next one.
    QTest::newRow("millisecond down stays in the second")
        << ms << 250ll << berlin({ 2024, 4, 10 }, { 10, 15, 20, 900 })
        << berlin({ 2024, 4, 10 }, { 10, 15, 20, 250 });
    // Berlin is an hour further ahead of UTC in April, so keeping 12:00 on the clock means the
    // instant shifts by an hour less than 31 full days.
    QTest::newRow("month into summer time keeps the wall clock")
        << int(C::month) << 4ll << berlin({ 2024, 3, 10 }, { 12, 0 }) << berlin({ 2024, 4, 10 }, { 12, 0 });
}

void tst_DateConstruction::setters()
{
    QFETCH(int, unit);
    QFETCH(qlonglong, value);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, expected);
    // The setters change their argument, so they get a copy of the start.
    QDateTime date = start;
    switch (unit) {
    case int(C::year):
        setYear(date, value);
        break;
    case int(C::month):
        setMonth(date, value);
        break;
    case int(C::day):
        setDay(date, value);
        break;
    case int(C::hour):
        setHour(date, value);
        break;
    case int(C::minute):
        setMinute(date, value);
        break;
    case int(C::second):
        setSecond(date, value);
        break;
    case int(C::nanosecond):
        setNanosecond(date, value);
        break;
    // Takes the -1 used by the millisecond rows, which matches no case above.
    default:
        setMillisecond(date, value);
    }
    QCOMPARE(date, expected);
}

void tst_DateConstruction::unixTimestamp()
{
    const QDateTime date = dateFromUnixTimestamp(1'709'647'629.123);
    // The fraction .123 must survive as 123 milliseconds, and the next check turns the date back
    // into the same number.
    QCOMPARE(date, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123), QTimeZone::utc()));
    QCOMPARE(Vodoziriru::unixTimestamp(date), 1'709'647'629.123);
    // Times before 1970 are negative, and half a second is -500 ms.
    QCOMPARE(dateFromUnixTimestamp(-0.5).toMSecsSinceEpoch(), -500);
    // A number too large for a date, or one that is not a number, gives an invalid date rather
    // than some arbitrary one.
    QVERIFY(!dateFromUnixTimestamp(1e300).isValid());
    QVERIFY(!dateFromUnixTimestamp(std::nan("")).isValid());
}

QTEST_GUILESS_MAIN(tst_DateConstruction)
#include "tst_DateConstruction.moc"
