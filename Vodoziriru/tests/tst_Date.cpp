/*
 * Checks day boundaries, date steps, distances between dates, and formatting and parsing with
 * Unicode-style patterns. The process zone is forced to Europe/Berlin before the first row is
 * built, because local() and the functions that read local days depend on it. Many rows sit on the
 * 23-hour day in March, where calendar days and elapsed hours give different answers. Formatter
 * tests pass locale and zone explicitly through formatter(), so their text does not follow the
 * machine's settings.
 */
#include "Vodoziriru/Extensions/Date+.h"
#include "Vodoziriru/Extensions/DateFormatter.h"

#include <QTest>

#include <ctime>

using CalendarComponent = Vodoziriru::Calendar::Component;
using Vodoziriru::DateFormatter;

namespace {

// Local wall-clock time in the zone the test forces (Europe/Berlin, which
// moved its clocks from 02:00 to 03:00 on 2024-03-31).
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    // Without a zone argument QDateTime uses the process zone, so the instant this yields depends
    // on the TZ value set in initTestCase().
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Fixes the language of names, so that rows can spell out "Tuesday", "Mar" and "PM".
const QLocale kPosix(QStringLiteral("en_US_POSIX"));

DateFormatter formatter(const QString &format, const QLocale &locale, const QTimeZone &zone)
{
    DateFormatter result = DateFormatter::with(format);
    result.setLocale(locale);
    result.setTimeZone(zone);
    return result;
}

} // namespace

class tst_Date : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dayStarts_data();
    void dayStarts();
    void unitSteps_data();
    void unitSteps();
    void distance_data();
    void distance();
    void dayNumbersAndDifference();
    void defaultText();
    void formatting_data();
    void formatting();
    void parsing_data();
    void parsing();
    void dateFromStringZones();
};

void tst_Date::initTestCase()
{
    // tzset() makes the C library take up the new TZ value. Qt Test calls this method before any
    // _data function, so rows built with local() already use Berlin time.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The two checks stand on either side of the clock change, +1 hour at 01:00 and +2 hours at
    // 04:00. They stop the run early if the zone did not take effect.
    QCOMPARE(local(2024, 3, 31, 1).offsetFromUtc(), 3600);
    QCOMPARE(local(2024, 3, 31, 4).offsetFromUtc(), 7200);
}

void tst_Date::dayStarts_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("today");
    QTest::addColumn<QDateTime>("tomorrow");
    QTest::newRow("23:59") << local(2024, 5, 5, 23, 59) << local(2024, 5, 5) << local(2024, 5, 6);
    QTest::newRow("midnight") << local(2024, 5, 5) << local(2024, 5, 5) << local(2024, 5, 6);
    // The next two rows start from the day before the 23-hour day and from that day itself. Adding
    // a fixed 24 hours to midnight on 31 March would give 01:00 on 1 April, not the start of that
    // day.
    QTest::newRow("before the short day")
        << local(2024, 3, 30, 12) << local(2024, 3, 30) << local(2024, 3, 31);
    QTest::newRow("on the short day") << local(2024, 3, 31, 22) << local(2024, 3, 31) << local(2024, 4, 1);
    // This day has 25 hours and 02:30 occurs twice; both occurrences share the same day start, so
    // the choice between them does not affect the row.
    QTest::newRow("on the long day") << local(2024, 10, 27, 2, 30) << local(2024, 10, 27)
                                     << local(2024, 10, 28);
    // 23:30 UTC is 01:30 on 6 May in Berlin, so the day is taken after converting to local time.
    QTest::newRow("given in UTC") << utc(2024, 5, 5, 23, 30) << local(2024, 5, 6) << local(2024, 5, 7);
    QTest::newRow("year end") << local(2024, 12, 31, 18) << local(2024, 12, 31) << local(2025, 1, 1);
}

void tst_Date::dayStarts()
{
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, today);
    QFETCH(QDateTime, tomorrow);
    // Three functions must agree on the same day start for each row.
    QCOMPARE(Vodoziriru::todayBeginning(now), today);
    QCOMPARE(Vodoziriru::removingTimeStamp(now), today);
    QCOMPARE(Vodoziriru::dateWithoutTime(now), today);
    QCOMPARE(Vodoziriru::tomorrowBeginning(now), tomorrow);
    QCOMPARE(Vodoziriru::tomorrowBeginning(now).time(), QTime(0, 0));
    QCOMPARE(Vodoziriru::todayBeginning().date(), QDate::currentDate());
    QCOMPARE(Vodoziriru::tomorrowBeginning().date(), QDate::currentDate().addDays(1));
}

void tst_Date::unitSteps_data()
{
    QTest::addColumn<QDateTime>("result");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime shortDayStart = local(2024, 3, 31);
    // The results are computed here, while the rows are built, and unitSteps() merely compares
    // them. This row steps by the calendar and reaches the next midnight, although just 23 hours
    // pass.
    QTest::newRow("one calendar day over the change")
        << Vodoziriru::plusDays(shortDayStart, 1) << local(2024, 4, 1);
    // The day argument counts as 86,400 elapsed seconds here. The day is one hour short of that,
    // so the result is 01:00 on 1 April.
    QTest::newRow("86,400 seconds over the change")
        << Vodoziriru::adding(shortDayStart, 1, 0, 0, 0) << local(2024, 4, 1, 1);
    // 02:00 to 03:00 does not exist on this day, so one elapsed hour after 01:30 the clock shows
    // 03:30.
    QTest::newRow("an hour into the gap")
        << Vodoziriru::plusHours(local(2024, 3, 31, 1, 30), 1) << local(2024, 3, 31, 3, 30);
    QTest::newRow("minutes") << Vodoziriru::plusMins(local(2024, 5, 5, 23, 50), 15)
                             << local(2024, 5, 6, 0, 5);
    QTest::newRow("seconds back") << Vodoziriru::plusSeconds(local(2024, 5, 5), -1)
                                  << local(2024, 5, 4, 23, 59, 59);
    // February has no day 31, so the day drops to the last one of the month, 29 in a leap year.
    QTest::newRow("month settles the day")
        << Vodoziriru::addingMonth(local(2024, 1, 31, 8), 1) << local(2024, 2, 29, 8);
    QTest::newRow("months carry into years")
        << Vodoziriru::addingMonth(local(2024, 11, 15), 3) << local(2025, 2, 15);
    // The arguments run days, hours, minutes, seconds: midnight on 5 May plus 1, 2, 3 and 4 gives
    // 02:03:04 on 6 May.
    QTest::newRow("all four parts") << Vodoziriru::adding(local(2024, 5, 5), 1, 2, 3, 4)
                                    << local(2024, 5, 6, 2, 3, 4);
    QTest::newRow("negative days") << Vodoziriru::plusDays(local(2024, 3, 1, 10), -1)
                                   << local(2024, 2, 29, 10);
}

void tst_Date::unitSteps()
{
    QFETCH(QDateTime, result);
    QFETCH(QDateTime, expected);
    QCOMPARE(result, expected);
}

void tst_Date::distance_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::addColumn<QDateTime>("to");
    QTest::addColumn<CalendarComponent>("unit");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("magnitude");
    // The count holds completed units, cut towards zero, and is negative when the second date is
    // earlier. The magnitude column is the same number without its sign.
    QTest::newRow("days backwards") << local(2024, 5, 10, 12) << local(2024, 5, 7, 12)
                                    << CalendarComponent::day << qint64(-3) << qint64(3);
    QTest::newRow("23 hours are no day")
        << local(2024, 5, 5, 1) << local(2024, 5, 6, 0) << CalendarComponent::day << qint64(0) << qint64(0);
    // Noon to noon is one whole day by the calendar although just 23 hours pass; the following row
    // measures the same pair in hours.
    QTest::newRow("short day is a whole day") << local(2024, 3, 30, 12) << local(2024, 3, 31, 12)
                                              << CalendarComponent::day << qint64(1) << qint64(1);
    QTest::newRow("short day in hours") << local(2024, 3, 30, 12) << local(2024, 3, 31, 12)
                                        << CalendarComponent::hour << qint64(23) << qint64(23);
    // One hour is missing to the same day and time in February, so no month is complete.
    QTest::newRow("almost a month") << local(2024, 1, 15, 12) << local(2024, 2, 15, 11)
                                    << CalendarComponent::month << qint64(0) << qint64(0);
    QTest::newRow("a month") << local(2024, 1, 15, 12) << local(2024, 2, 15, 12) << CalendarComponent::month
                             << qint64(1) << qint64(1);
    // Going back to 2 June 2021 falls one day short of three years, which leaves -2.
    QTest::newRow("years backwards") << local(2024, 6, 1) << local(2021, 6, 2) << CalendarComponent::year
                                     << qint64(-2) << qint64(2);
    // 19 days hold two full weeks, and the other five days are dropped.
    QTest::newRow("weeks") << local(2024, 5, 1) << local(2024, 5, 20) << CalendarComponent::weekOfYear
                           << qint64(2) << qint64(2);
    // 59 minutes 30 seconds backwards gives -59; rounding down instead of towards zero would give
    // -60.
    QTest::newRow("minutes") << local(2024, 5, 1, 10) << local(2024, 5, 1, 9, 0, 30)
                             << CalendarComponent::minute << qint64(-59) << qint64(59);
    QTest::newRow("seconds") << local(2024, 5, 1, 10) << local(2024, 5, 1, 10, 0, 1, 999)
                             << CalendarComponent::second << qint64(1) << qint64(1);
    // A weekday names a position in the week rather than a length of time, so the distance is zero
    // even eight days apart.
    QTest::newRow("weekday has none")
        << local(2024, 5, 1) << local(2024, 5, 9) << CalendarComponent::weekday << qint64(0) << qint64(0);
}

void tst_Date::distance()
{
    QFETCH(QDateTime, from);
    QFETCH(QDateTime, to);
    QFETCH(CalendarComponent, unit);
    QFETCH(qint64, count);
    QFETCH(qint64, magnitude);
    // The last argument selects between the signed count and its absolute value.
    QCOMPARE(Vodoziriru::distance(from, to, unit, false), count);
    QCOMPARE(Vodoziriru::distance(from, to, unit, true), magnitude);
}

void tst_Date::dayNumbersAndDifference()
{
    // Days are numbered from Sunday as 1 to Saturday as 7, unlike QDate::dayOfWeek(), which starts
    // with Monday as 1. 5 May 2024 is a Sunday.
    QCOMPARE(Vodoziriru::weekDay(local(2024, 5, 5)), std::optional<int>(1));
    QCOMPARE(Vodoziriru::weekDay(local(2024, 5, 4)), std::optional<int>(7));
    QCOMPARE(Vodoziriru::weekDay(local(2024, 5, 6)), std::optional<int>(2));
    // 23:00 UTC on Saturday is 01:00 on Sunday in Berlin, hence 1 and not 7.
    QCOMPARE(Vodoziriru::weekDay(utc(2024, 5, 4, 23)), std::optional<int>(1));
    QCOMPARE(Vodoziriru::monthDay(local(2024, 5, 31, 23)), std::optional<int>(31));
    QCOMPARE(Vodoziriru::weekDay(QDateTime()), std::nullopt);

    const QDateTime t = local(2024, 5, 5, 10);
    QCOMPARE(Vodoziriru::minus(t, t), 0.0);
    // The difference is in seconds and keeps the fraction: 1500 ms gives 1.5. It is first argument
    // minus second, so an earlier first date gives a negative number.
    QCOMPARE(Vodoziriru::minus(t.addMSecs(1500), t), 1.5);
    QCOMPARE(Vodoziriru::minus(t, t.addSecs(60)), -60.0);
}

void tst_Date::defaultText()
{
    // The default format leaves the month unpadded but pads the day to two digits.
    QCOMPARE(Vodoziriru::asString(local(2024, 5, 5, 13)), QString("2024-5-05"));
    QCOMPARE(Vodoziriru::asString(local(2024, 11, 25)), QString("2024-11-25"));
    // The text shows the local day: 23:00 UTC on 5 May is already 6 May in Berlin.
    QCOMPARE(Vodoziriru::asString(utc(2024, 5, 5, 23)), QString("2024-5-06"));
    QCOMPARE(Vodoziriru::asString(local(2024, 5, 5, 13, 4), QString("HH:mm")), QString("13:04"));
    QCOMPARE(DateFormatter::with("yyyyMMdd").dateFormat(), QString("yyyyMMdd"));
}

void tst_Date::formatting_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("text");
    // 2024-03-05 14:07:09.045 UTC, a Tuesday.
    QTest::newRow("machine form") << "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'"
                                  << "UTC"
                                  << "2024-03-05T14:07:09.045Z";
    QTest::newRow("compact day") << "yyyyMMdd"
                                 << "UTC"
                                 << "20240305";
    QTest::newRow("short numbers") << "y-M-d H:m:s"
                                   << "UTC"
                                   << "2024-3-5 14:7:9";
    QTest::newRow("names") << "EEEE, MMMM d"
                           << "UTC"
                           << "Tuesday, March 5";
    QTest::newRow("short names") << "EEE MMM yy"
                                 << "UTC"
                                 << "Tue Mar 24";
    QTest::newRow("twelve-hour clock") << "h:mm a"
                                       << "UTC"
                                       << "2:07 PM";
    // Two apostrophes stand for one, both inside quoted text and outside it.
    QTest::newRow("quotes") << "hh 'o''clock' ''"
                            << "UTC"
                            << "02 o'clock '";
    // The time has 45 ms, a fraction of .045. Digits are cut or padded with zeros, never rounded:
    // one digit gives 0, two give 04, four give 0450.
    QTest::newRow("fractions") << "S SS SSSS"
                               << "UTC"
                               << "0 04 0450";
    // 31 days of January, 29 of February and 5 of March make day 65.
    QTest::newRow("day of year, quarter") << "D QQQ"
                                          << "UTC"
                                          << "65 Q1";
    // Berlin is still on winter time on 5 March, so 14:07 UTC shows as 15:07. Z writes the offset
    // without a colon, xxx and XXX with one.
    QTest::newRow("offsets in Berlin") << "HH:mm Z xxx XXX"
                                       << "Europe/Berlin"
                                       << "15:07 +0100 +01:00 +01:00";
    // At offset zero, ZZZZZ and X print the letter Z, while a single Z and the lower-case xx print
    // digits.
    QTest::newRow("offsets in UTC") << "Z ZZZZZ X xx"
                                    << "UTC"
                                    << "+0000 Z Z +0000";
    // O leaves the hour unpadded, ZZZZ pads it to two digits.
    QTest::newRow("GMT forms") << "O ZZZZ"
                               << "Asia/Kolkata"
                               << "GMT+5:30 GMT+05:30";
    QTest::newRow("other letters are literal") << "yyyy/MM/dd - HH"
                                               << "UTC"
                                               << "2024/03/05 - 14";
}

void tst_Date::formatting()
{
    QFETCH(QString, format);
    QFETCH(QString, zone);
    QFETCH(QString, text);
    // The instant is the same for each row; only pattern and zone vary.
    QCOMPARE(formatter(format, kPosix, QTimeZone(zone.toLatin1())).string(utc(2024, 3, 5, 14, 7, 9, 45)), text);
}

void tst_Date::parsing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("date");
    // An invalid date marks rows whose text must be refused.
    const QDateTime none;
    // The quoted 'Z' is plain text to match and sets no zone; UTC comes from the formatter.
    QTest::newRow("machine form") << "yyyy-MM-dd'T'HH:mm:ss.SSS'Z'"
                                  << "2024-03-05T14:07:09.045Z" << utc(2024, 3, 5, 14, 7, 9, 45);
    // With no separators, the field width decides where a number ends: yyyy takes four digits and
    // leaves 03 and 05.
    QTest::newRow("abutting fields") << "yyyyMMdd"
                                     << "20240305" << utc(2024, 3, 5);
    QTest::newRow("names, any case") << "EEEE, MMMM d yyyy"
                                     << "tuesday, MARCH 5 2024" << utc(2024, 3, 5);
    // 12 AM is hour 0 on the 24-hour clock, so 12:30 AM gives 00:30.
    QTest::newRow("twelve-hour clock") << "yyyy-MM-dd h:mm a"
                                       << "2024-03-05 12:30 AM" << utc(2024, 3, 5, 0, 30);
    // An offset in the text wins over the formatter's zone: 16:07 at +02:00 is 14:07 UTC.
    QTest::newRow("offset") << "yyyy-MM-dd HH:mm xxx"
                            << "2024-03-05 16:07 +02:00" << utc(2024, 3, 5, 14, 7);
    // Out-of-range fields are refused, not carried over into January 2025; the same holds for 30
    // February in the next row.
    QTest::newRow("month 13") << "yyyy-MM-dd"
                              << "2024-13-01" << none;
    QTest::newRow("30 February") << "yyyy-MM-dd"
                                 << "2024-02-30" << none;
    // The whole text must be used up, so a valid date with one extra character fails.
    QTest::newRow("trailing text") << "yyyy-MM-dd"
                                   << "2024-02-03x" << none;
    QTest::newRow("missing literal") << "yyyy-MM-dd"
                                     << "20240203" << none;
    QTest::newRow("empty text") << "yyyy"
                                << "" << none;
    QTest::newRow("hour 13 on a 12-hour clock") << "h a"
                                                << "13 PM" << none;
    QTest::newRow("unknown name") << "MMMM"
                                  << "Smarch" << none;
}

void tst_Date::parsing()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDateTime, date);
    const auto parsed = formatter(format, kPosix, QTimeZone("UTC")).date(text);
    QCOMPARE(parsed.has_value(), date.isValid());
    if (parsed) {
        QCOMPARE(*parsed, date);
        // QDateTime equality compares instants, so the zone needs its own check. It stays the
        // formatter's UTC even for the row whose text names +02:00.
        QCOMPARE(parsed->timeZone(), QTimeZone("UTC"));
    }
}

void tst_Date::dateFromStringZones()
{
    // With no zone given the text is read as local time; the next check reads the same text as
    // UTC, an instant two hours later.
    QCOMPARE(Vodoziriru::dateFromString("2024-03-31 03:30", "yyyy-MM-dd HH:mm", kPosix),
        local(2024, 3, 31, 3, 30));
    QCOMPARE(Vodoziriru::dateFromString("2024-03-31 03:30", "yyyy-MM-dd HH:mm", kPosix, QTimeZone("UTC")),
        utc(2024, 3, 31, 3, 30));
    QCOMPARE(Vodoziriru::dateFromString("31.03.2024", "yyyy-MM-dd", kPosix), std::nullopt);
    // Month names follow the locale that is passed in, so "mars" is understood here through
    // French.
    QCOMPARE(Vodoziriru::dateFromString("5 mars 2024", "d MMMM yyyy", QLocale(QLocale::French)),
        local(2024, 3, 5));
}

QTEST_GUILESS_MAIN(tst_Date)
#include "tst_Date.moc"
