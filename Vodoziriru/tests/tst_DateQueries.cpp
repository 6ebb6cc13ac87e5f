/*
 * Checks yes-or-no questions about a date, the time elapsed between two dates, and random draws
 * from a range of dates. Questions about the present receive the current moment as an argument, so
 * fixed dates give the same answer on whatever day the tests run. The start of the week follows
 * the default locale, which relativeToNow() sets from its row. Several cases lie around 31 March
 * 2024, when Berlin's day has 23 hours, because calendar days and spans of 24 hours part ways
 * there.
 */
#include "Vodoziriru/Extensions/Date+Queries.h"

#include <QTest>

#include <random>
#include <time.h>

using namespace Vodoziriru;
using C = Calendar::Component;

namespace {

QDateTime berlin(QDate d, QTime t)
{
    return QDateTime(d, t, QTimeZone("Europe/Berlin"));
}

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale de(QLocale::German, QLocale::Germany);

} // namespace

class tst_DateQueries : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void relativeToNow_data();
    void relativeToNow();
    void elapsed();
    void between_data();
    void between();
    void within_data();
    void within();
    void randomDates();
};

void tst_DateQueries::initTestCase()
{
    // The system zone now agrees with the zone that berlin() gives its dates, so a day starts at
    // the same instant under either.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void tst_DateQueries::relativeToNow_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<bool>("answer");

    // The current moment of every row: Wednesday 6 March 2024, 10:00.
    const QDateTime now = berlin({ 2024, 3, 6 }, { 10, 0 });
    // One second to either side of the current moment is enough to decide. The moment itself
    // doesn't count as future.
    QTest::newRow("a second ahead is future") << "future" << us << now.addSecs(1) << true;
    QTest::newRow("a second ahead is not past") << "past" << us << now.addSecs(1) << false;
    QTest::newRow("a second behind is past") << "past" << us << now.addSecs(-1) << true;
    QTest::newRow("now is not future") << "future" << us << now << false;
    // A day includes its first midnight and excludes the next one: 7 March 00:00 is already
    // tomorrow, and 8 March 00:00 is past it.
    QTest::newRow("last second of today") << "today" << us << berlin({ 2024, 3, 6 }, { 23, 59, 59 }) << true;
    QTest::newRow("next midnight is not today") << "today" << us << berlin({ 2024, 3, 7 }, { 0, 0 }) << false;
    QTest::newRow("next midnight is tomorrow")
        << "tomorrow" << us << berlin({ 2024, 3, 7 }, { 0, 0 }) << true;
    QTest::newRow("day after is not tomorrow")
        << "tomorrow" << us << berlin({ 2024, 3, 8 }, { 0, 0 }) << false;
    // Only 11 hours lie between this and the current moment, so the answer must come from the
    // calendar day and not from 24 elapsed hours.
    QTest::newRow("yesterday evening") << "yesterday" << us << berlin({ 2024, 3, 5 }, { 23, 0 }) << true;
    QTest::newRow("saturday is weekend") << "weekend" << us << berlin({ 2024, 3, 9 }, { 12, 0 }) << true;
    QTest::newRow("saturday is no workday") << "workday" << us << berlin({ 2024, 3, 9 }, { 12, 0 }) << false;
    QTest::newRow("friday is no weekend") << "weekend" << us << berlin({ 2024, 3, 8 }, { 12, 0 }) << false;
    QTest::newRow("friday is a workday") << "workday" << us << berlin({ 2024, 3, 8 }, { 12, 0 }) << true;
    // The same Sunday gets opposite answers. In Germany the week of Wednesday 6 March starts on
    // Monday the 4th, in the US on Sunday the 3rd.
    QTest::newRow("sunday before, week from monday")
        << "week" << de << berlin({ 2024, 3, 3 }, { 12, 0 }) << false;
    QTest::newRow("sunday before, week from sunday")
        << "week" << us << berlin({ 2024, 3, 3 }, { 12, 0 }) << true;
    // The month number alone would match here, so the year has to be compared as well.
    QTest::newRow("same day last year") << "month" << us << berlin({ 2023, 3, 6 }, { 10, 0 }) << false;
    QTest::newRow("first of the month") << "month" << us << berlin({ 2024, 3, 1 }, { 0, 0 }) << true;
    QTest::newRow("new year's eve before") << "year" << us << berlin({ 2023, 12, 31 }, { 23, 59 }) << false;
    // 59 minutes later, yet within the same clock hour, which runs from 10:00 up to 11:00.
    QTest::newRow("same hour") << "hour" << us << berlin({ 2024, 3, 6 }, { 10, 59 }) << true;
}

void tst_DateQueries::relativeToNow()
{
    QFETCH(QString, question);
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, date);
    QFETCH(bool, answer);
    QLocale::setDefault(locale);
    // This must stay equal to the moment in relativeToNow_data(), since the rows there were worked
    // out from it.
    const QDateTime now = berlin({ 2024, 3, 6 }, { 10, 0 });
    // Maps the question named in a row to its call. The lambdas refer to the local date and now,
    // so they can only be used within this function, and just the chosen one runs.
    const std::map<QString, std::function<bool()>> questions {
        { "future", [&] { return isInFuture(date, now); } },
        { "past", [&] { return isInPast(date, now); } },
        { "today", [&] { return isInToday(date, now); } },
        { "tomorrow", [&] { return isInTomorrow(date, now); } },
        { "yesterday", [&] { return isInYesterday(date, now); } },
        { "weekend", [&] { return isInWeekend(date); } },
        { "workday", [&] { return isWorkday(date); } },
        { "week", [&] { return isInCurrentWeek(date, now); } },
        { "month", [&] { return isInCurrentMonth(date, now); } },
        { "year", [&] { return isInCurrentYear(date, now); } },
        { "hour", [&] { return isInCurrent(date, C::hour, now); } },
    };
    // at() throws for a name that isn't in the map, so a misspelt question can't pass unnoticed.
    QCOMPARE(questions.at(question)(), answer);
}

void tst_DateQueries::elapsed()
{
    const QDateTime a = berlin({ 2024, 3, 6 }, { 10, 0 });
    // The result is the first date minus the second, with fractions kept: 90 s are 1.5 minutes. It
    // turns negative when the first date is the earlier one.
    QCOMPARE(minutesSince(a.addSecs(90), a), 1.5);
    QCOMPARE(secondsSince(a, a.addSecs(90)), -90.0);
    QCOMPARE(hoursSince(a.addSecs(5400), a), 1.5);
    // From midnight to midnight over the spring change only 23 hours pass. daysSince() measures
    // elapsed time in units of 24 hours, so it gives less than 1.
    QCOMPARE(daysSince(berlin({ 2024, 4, 1 }, { 0, 0 }), berlin({ 2024, 3, 31 }, { 0, 0 })), 23.0 / 24.0);
}

void tst_DateQueries::between_data()
{
    QTest::addColumn<int>("dateHour");
    QTest::addColumn<bool>("withoutBounds");
    QTest::addColumn<bool>("withBounds");

    // The span runs from 10:00 to 12:00.
    QTest::newRow("at start") << 10 << false << true;
    QTest::newRow("inside") << 11 << true << true;
    QTest::newRow("at end") << 12 << false << true;
    QTest::newRow("before") << 9 << false << false;
    QTest::newRow("after") << 13 << false << false;
}

void tst_DateQueries::between()
{
    QFETCH(int, dateHour);
    QFETCH(bool, withoutBounds);
    QFETCH(bool, withBounds);
    const QDateTime start = berlin({ 2024, 3, 6 }, { 10, 0 });
    const QDateTime end = berlin({ 2024, 3, 6 }, { 12, 0 });
    const QDateTime date = berlin({ 2024, 3, 6 }, { dateHour, 0 });
    QCOMPARE(isBetween(date, start, end, false), withoutBounds);
    QCOMPARE(isBetween(date, start, end, true), withBounds);
    // The ends may come in either order: the same span given backwards must yield the same
    // answers.
    QCOMPARE(isBetween(date, end, start, false), withoutBounds);
    QCOMPARE(isBetween(date, end, start, true), withBounds);
}

void tst_DateQueries::within_data()
{
    // QFETCH needs the exact column type, which is why the numbers below carry the suffixes ull
    // and ll.
    QTest::addColumn<qulonglong>("count");
    QTest::addColumn<int>("unit");
    QTest::addColumn<qlonglong>("hoursAway");
    QTest::addColumn<bool>("answer");

    // The count is an upper limit on whole units, and what is left over is dropped: 36 hours make
    // 1 day, and 1 is within 1. The direction doesn't matter.
    QTest::newRow("36 hours later is 1 day") << 1ull << int(C::day) << 36ll << true;
    QTest::newRow("36 hours earlier is 1 day") << 1ull << int(C::day) << -36ll << true;
    QTest::newRow("50 hours is 2 days") << 1ull << int(C::day) << 50ll << false;
    QTest::newRow("23 hours is 0 days") << 0ull << int(C::day) << 23ll << true;
    // 30 March has 24 hours and 31 March has 23, so 47 hours reach the second midnight and make 2
    // days. Dividing by 24 would give 1. One hour less, in the next row, stays at 1 day.
    QTest::newRow("47 hours over the spring change are 2 days") << 1ull << int(C::day) << 47ll << false;
    QTest::newRow("46 hours over the spring change are 1 day") << 1ull << int(C::day) << 46ll << true;
    QTest::newRow("minutes") << 90ull << int(C::minute) << -1ll << true;
    // 24 * 40 hours are 40 days, which hold one whole month and so exceed a count of 0.
    QTest::newRow("months") << 0ull << int(C::month) << 24ll * 40 << false;
    // A time zone isn't a length of time, so the answer is no, however large the count.
    QTest::newRow("unit measuring no span") << 5ull << int(C::timeZone) << 1ll << false;
}

void tst_DateQueries::within()
{
    QFETCH(qulonglong, count);
    QFETCH(int, unit);
    QFETCH(qlonglong, hoursAway);
    QFETCH(bool, answer);
    // Midnight before the spring change: the next day has 23 hours.
    const QDateTime date = berlin({ 2024, 3, 30 }, { 0, 0 });
    // addSecs() moves by elapsed time, so hoursAway counts real hours even across the clock
    // change.
    QCOMPARE(isWithin(date, count, C(unit), date.addSecs(hoursAway * 3600)), answer);
}

void tst_DateQueries::randomDates()
{
    const QDateTime t = berlin({ 2024, 3, 6 }, { 10, 0 });
    // A closed range with equal ends holds exactly one moment, which has to be returned, with or
    // without a generator passed in.
    QCOMPARE(randomInClosedRange(t, t), t);
    QRandomGenerator seeded(42);
    QCOMPARE(randomInClosedRange(t, t, seeded), t);

    // The two generators differ in width: std::mt19937_64 delivers 64 bits per call,
    // QRandomGenerator 32. The drawing functions have to work with both.
    std::mt19937_64 wide(7);
    QRandomGenerator narrow(7);
    for (int i = 0; i < 1000; ++i) {
        // The spans are one second, 2 ms and again one second, the last drawn without passing a
        // generator. One second bounds all three, so they share the checks below.
        for (const QDateTime &drawn : { randomInHalfOpenRange(t, t.addSecs(1), wide),
                 randomInHalfOpenRange(t, t.addMSecs(2), narrow), randomInHalfOpenRange(t, t.addSecs(1)) }) {
            QVERIFY(drawn >= t);
            QVERIFY(drawn < t.addSecs(1));
        }
        // Dates have a resolution of one millisecond, so this range holds just its two ends and
        // either may be drawn.
        const QDateTime closed = randomInClosedRange(t, t.addMSecs(1), narrow);
        QVERIFY(closed == t || closed == t.addMSecs(1));
    }

    QRandomGenerator a(123);
    QRandomGenerator b(123);
    // Ten years are about 316 billion milliseconds, far more than the 4.3 billion values of a
    // single 32-bit draw.
    const QDateTime far = t.addYears(10);
    // Equal seeds must give equal dates. The generators keep their state between the two lines, so
    // the second comparison also needs both to have advanced equally in the first.
    QCOMPARE(randomInHalfOpenRange(t, far, a), randomInHalfOpenRange(t, far, b));
    QCOMPARE(randomInClosedRange(t, far, a), randomInClosedRange(t, far, b));
}

QTEST_GUILESS_MAIN(tst_DateQueries)
#include "tst_DateQueries.moc"
