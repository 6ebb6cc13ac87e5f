/*
 * Checks the functions that turn a QDateTime into names, styled strings and ISO 8601 text, and
 * those that read a date from text or from an integer. None of them is handed a locale, so the
 * tests choose one through QLocale::setDefault(), which is shared by the whole process. Qt Test
 * runs initTestCase() once to fix the time zone, then init() before every test function and data
 * row to put the locale back to US English. A function ending in _data() fills the table whose
 * rows its namesake fetches one at a time.
 */
#include "Vodoziriru/Extensions/Date+Names.h"

#include <QTest>

#include <time.h>

using namespace Vodoziriru;
using Style = DateFormatter::Style;

namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale de(QLocale::German, QLocale::Germany);

// The zone is part of the value, so the same wall-clock time can mean different instants: 15:07 on
// 5 March is 14:07 UTC, while in July it would be 13:07 UTC.
QDateTime berlin(QDate d, QTime t)
{
    return QDateTime(d, t, QTimeZone("Europe/Berlin"));
}

} // namespace

class tst_DateNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void names();
    void styles_data();
    void styles();
    void customPattern();
    void iso8601_data();
    void iso8601();
    void readIso8601_data();
    void readIso8601();
    void integerLiteral();
};

void tst_DateNames::initTestCase()
{
    // tzset() makes the C library take up the new TZ value at once. integerLiteral() relies on
    // this: dateFromIntegerLiteral() gets no zone, yet its result is compared with midnight in
    // Berlin.
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

void tst_DateNames::init()
{
    // The default locale outlives a test function, and names() leaves it German. Without this
    // reset the outcome of a test would depend on which one ran before it.
    QLocale::setDefault(us);
}

void tst_DateNames::names()
{
    const QDateTime monday = berlin({ 2024, 3, 4 }, { 9, 0 });
    QCOMPARE(dayName(monday, DayNameStyle::threeLetters), QString("Mon"));
    QCOMPARE(dayName(monday, DayNameStyle::oneLetter), QString("M"));
    QCOMPARE(dayName(monday, DayNameStyle::full), QString("Monday"));
    QCOMPARE(monthName(monday, MonthNameStyle::threeLetters), QString("Mar"));
    QCOMPARE(monthName(monday, MonthNameStyle::oneLetter), QString("M"));
    QCOMPARE(monthName(monday, MonthNameStyle::full), QString("March"));

    // The date stays the same and only the default locale changes, so names kept from the English
    // calls above would show up here as a failure.
    QLocale::setDefault(de);
    QCOMPARE(dayName(monday, DayNameStyle::full), QString("Montag"));
    QCOMPARE(monthName(monday, MonthNameStyle::full), QString("März"));
}

void tst_DateNames::styles_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("which");
    // The style is stored as a plain int and cast back to the enum in styles().
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");

    // noStyle gives empty text, not some fallback format.
    QTest::newRow("date none") << us << "date" << int(Style::noStyle) << "";
    QTest::newRow("time none") << us << "time" << int(Style::noStyle) << "";
    QTest::newRow("date short") << us << "date" << int(Style::shortStyle) << "3/5/24";
    QTest::newRow("date medium") << us << "date" << int(Style::mediumStyle) << "Mar 5, 2024";
    QTest::newRow("date long") << us << "date" << int(Style::longStyle) << "March 5, 2024";
    QTest::newRow("date full") << us << "date" << int(Style::fullStyle) << "Tuesday, March 5, 2024";
    QTest::newRow("time short") << us << "time" << int(Style::shortStyle) << "3:07 PM";
    QTest::newRow("time medium") << us << "time" << int(Style::mediumStyle) << "3:07:09 PM";
    // One style serves both halves here: the short date and the short time, joined by a comma and
    // a space.
    QTest::newRow("both short") << us << "both" << int(Style::shortStyle) << "3/5/24, 3:07 PM";
    QTest::newRow("german date short") << de << "date" << int(Style::shortStyle) << "05.03.24";
    QTest::newRow("german date long") << de << "date" << int(Style::longStyle) << "5. März 2024";
    QTest::newRow("german time short") << de << "time" << int(Style::shortStyle) << "15:07";
}

void tst_DateNames::styles()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, which);
    QFETCH(int, style);
    QFETCH(QString, expected);
    QLocale::setDefault(locale);
    const QDateTime date = berlin({ 2024, 3, 5 }, { 15, 7, 9 });
    const Style s = Style(style);
    // Whatever is neither "date" nor "time" falls through to dateTimeString(), so a new kind of
    // row needs its own branch here.
    const QString text = which == "date" ? dateString(date, s)
                                         : (which == "time" ? timeString(date, s) : dateTimeString(date, s));
    QCOMPARE(text, expected);
}

void tst_DateNames::customPattern()
{
    // The names come from the default locale set in init(). A single d leaves the day unpadded,
    // and HH counts to 23, hence 5 and 15.
    QCOMPARE(string(berlin({ 2024, 3, 5 }, { 15, 7 }), "EEE d MMM, HH:mm"), QString("Tue 5 Mar, 15:07"));
}

void tst_DateNames::iso8601_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("expected");

    // This locale writes numbers with its own digits, which must not leak into ISO text.
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("us") << us << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123), QTimeZone::utc())
                        << "2024-03-05T14:07:09.123Z";
    // The output is always in UTC: 15:07:09.123 in Berlin's winter time becomes 14:07:09.123Z.
    QTest::newRow("local zone, other digits")
        << arabic << berlin({ 2024, 3, 5 }, { 15, 7, 9, 123 }) << "2024-03-05T14:07:09.123Z";
    // The hour stays 23 under a locale that prefers twelve-hour time, and a zero fraction is still
    // written out as .000.
    QTest::newRow("evening stays in 24 hours")
        << us << QDateTime(QDate(2024, 12, 31), QTime(23, 0), QTimeZone::utc()) << "2024-12-31T23:00:00.000Z";
}

void tst_DateNames::iso8601()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, date);
    QFETCH(QString, expected);
    QLocale::setDefault(locale);
    QCOMPARE(iso8601String(date), expected);
}

void tst_DateNames::readIso8601_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");

    const QDateTime instant(QDate(2024, 3, 5), QTime(14, 7, 9, 123), QTimeZone::utc());
    // 16:07 at two hours ahead of UTC is 14:07 UTC, the same instant as in the next row.
    QTest::newRow("offset") << "2024-03-05T16:07:09.123+0200" << instant;
    QTest::newRow("own output") << "2024-03-05T14:07:09.123Z" << instant;
    // An invalid QDateTime marks the rows that must yield no date. Text without a zone doesn't
    // name one instant, so it is refused and not taken as local time.
    QTest::newRow("date only") << "2024-03-05" << QDateTime();
    QTest::newRow("without zone") << "2024-03-05T14:07:09.123" << QDateTime();
}

void tst_DateNames::readIso8601()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    QLocale::setDefault(de);
    const auto read = dateFromIso8601String(text);
    // QCOMPARE leaves the function when it fails, so the comparison below only runs when both
    // sides hold a date. It compares milliseconds since the epoch, which leaves the zone of the
    // result open.
    QCOMPARE(read.has_value(), expected.isValid());
    if (read)
        QCOMPARE(read->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

void tst_DateNames::integerLiteral()
{
    // The decimal digits are year, month and day: 20240305 is 2024, 03, 05. The July case makes
    // sure that midnight uses the summer offset of its own date.
    QCOMPARE(dateFromIntegerLiteral(20240305), berlin({ 2024, 3, 5 }, { 0, 0 }));
    QCOMPARE(dateFromIntegerLiteral(20240701), berlin({ 2024, 7, 1 }, { 0, 0 }));
    // A minus sign is refused even when the digits form a real day, and month 13 with day 32 is
    // refused and not carried over into the next year.
    QVERIFY(!dateFromIntegerLiteral(-20240305));
    QVERIFY(!dateFromIntegerLiteral(20241332));
}

QTEST_GUILESS_MAIN(tst_DateNames)
#include "tst_DateNames.moc"
