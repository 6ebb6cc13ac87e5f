/*
 * Checks DatePattern, which writes and reads dates by a pattern of Unicode date field letters and
 * can translate a Qt format string into such a pattern. Locale and zone are passed to format() and
 * parse(), so these tests need no process-wide setup. Formatting is judged by its text, parsing by
 * the instant it yields, with an invalid QDateTime standing for "no date", and translation by the
 * resulting pattern alone.
 */
#include "Vodoziriru/Extensions/DatePattern.h"

#include <QTest>

using Vodoziriru::DatePattern;

namespace {

// The same zone builds the expected dates and is handed to parse(), so wall-clock times in the
// parse rows match the text beside them.
const QTimeZone berlinZone("Europe/Berlin");
const QLocale us(QLocale::English, QLocale::UnitedStates);

QDateTime berlin(QDate d, QTime t)
{
    return QDateTime(d, t, berlinZone);
}

} // namespace

class tst_DatePattern : public QObject
{
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void parse_data();
    void parse();
    void fromQtFormat_data();
    void fromQtFormat();
};

void tst_DatePattern::format_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    // A Tuesday in winter time, equal to 14:07:09.123 UTC. Most rows below format this one
    // instant.
    const QDateTime t = berlin({ 2024, 3, 5 }, { 15, 7, 9, 123 });
    const QDateTime midnight = berlin({ 2024, 5, 5 }, { 0, 0 });
    const QTimeZone utc = QTimeZone::utc();
    // A single y writes the full year and a single M adds no zero, while dd pads the day to 05.
    QTest::newRow("short year, month without zero")
        << "y-M-dd" << midnight << berlinZone << us << "2024-5-05";
    QTest::newRow("machine form") << "yyyy-MM-dd'T'HH:mm:ss.SSSZ" << t << berlinZone << QLocale::c()
                                  << "2024-03-05T15:07:09.123+0100";
    // The date carries Berlin time but is written in the zone passed to format(), so 15:07 turns
    // into 14:07.
    QTest::newRow("machine form in utc")
        << "yyyy-MM-dd'T'HH:mm:ss.SSS" << t << utc << QLocale::c() << "2024-03-05T14:07:09.123";
    QTest::newRow("names and twelve hours")
        << "EEEE, MMMM d, y 'at' h:mm a" << t << berlinZone << us << "Tuesday, March 5, 2024 at 3:07 PM";
    // Five letters select the narrow form, one letter long here. ccc and LLL are the standalone
    // forms, which look the same as EEE and MMM in English.
    QTest::newRow("short and narrow names")
        << "EEE MMM | EEEEE MMMMM | ccc LLL" << t << berlinZone << us << "Tue Mar | T M | Tue Mar";
    // Two quotes in a row stand for one quote character, both inside a quoted stretch and outside
    // it.
    QTest::newRow("quotes") << "'o''clock' h ''" << t << berlinZone << us << "o'clock 3 '";
    // Midnight tells the hour letters apart: h runs from 1 to 12, H from 0 to 23, K from 0 to 11
    // and k from 1 to 24.
    QTest::newRow("hours at midnight") << "hh a|H|K|k" << midnight << berlinZone << us << "12 AM|0|0|24";
    QTest::newRow("two-digit year") << "yy" << berlin({ 2009, 1, 1 }, { 0, 0 }) << berlinZone << us << "09";
    // The number of letters is the number of decimal places: .123 seconds gives 1, 12 and, filled
    // up with a zero, 1230.
    QTest::newRow("fractions") << "s.S|SS|SSSS" << t << berlinZone << us << "9.1|12|1230";
    // At offset zero X and ZZZZZ write the letter Z, but lower-case xx keeps the digits.
    QTest::newRow("zone offsets in utc")
        << "Z|ZZZZ|ZZZZZ|X|xx|O" << t << utc << us << "+0000|GMT|Z|Z|+0000|GMT";
    // The offset is that of the formatted date, so July gives +02 where the March row above gives
    // +01.
    QTest::newRow("zone offsets in summer") << "Z|ZZZZ|ZZZZZ|XXX|x|O" << berlin({ 2024, 7, 1 }, { 12, 0 })
                                            << berlinZone << us << "+0200|GMT+02:00|+02:00|+02:00|+02|GMT+2";
    // -9000 seconds are 2 hours 30 minutes west of UTC. O shows minutes only when there are some:
    // GMT-2:30 here, GMT+2 above.
    QTest::newRow("half-hour zone") << "xx|ZZZZ|O" << t << QTimeZone(-9000) << us
                                    << "-0230|GMT-02:30|GMT-2:30";
    // QDate has no year 0, so -44 is 44 BC. y counts within the era, while u does have a year 0
    // and therefore gives -44 + 1 = -43.
    QTest::newRow("era before common era")
        << "G y|GGGG|u" << berlin({ -44, 3, 15 }, { 12, 0 }) << berlinZone << us << "BC 44|Before Christ|-43";
    // Day of the year: 31 + 29 + 5 = 65 in a leap year. F is 1 because this is the first Tuesday
    // of the month.
    QTest::newRow("quarter and day of year")
        << "Q QQQ QQQQ D F" << t << berlinZone << us << "1 Q1 1st quarter 65 1";
    // US weeks start on Sunday and week 1 holds 1 January. It began on 31 December, so the week
    // from 3 March is the tenth, and the second to touch March.
    QTest::newRow("week of year") << "w W" << t << berlinZone << us << "10 2";
}

void tst_DatePattern::format()
{
    QFETCH(QString, pattern);
    QFETCH(QDateTime, date);
    QFETCH(QTimeZone, zone);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(DatePattern(pattern).format(date, locale, zone), expected);
}

void tst_DatePattern::parse_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: no date

    const QDateTime instant(QDate(2024, 3, 5), QTime(14, 7, 9, 123), QTimeZone::utc());
    const QString iso = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ");
    const QDateTime none;
    // All three spellings of the offset must lead to the same instant: 16:07 less 2 hours, 12:07
    // plus 2 hours, and 14:07 with Z.
    QTest::newRow("offset") << iso << "2024-03-05T16:07:09.123+0200" << instant;
    QTest::newRow("offset with colon") << iso << "2024-03-05T12:07:09.123-02:00" << instant;
    QTest::newRow("zulu") << iso << "2024-03-05T14:07:09.123Z" << instant;
    // Pattern and text have to end together. This text stops before the time, and the next one has
    // a character left over.
    QTest::newRow("date only") << iso << "2024-03-05" << none;
    QTest::newRow("trailing text") << iso << "2024-03-05T14:07:09.123Z!" << none;
    QTest::newRow("bad offset") << iso << "2024-03-05T14:07:09.123+2" << none;
    // Adjacent fields have no separator to stop at, so yyyy must take four digits and leave the
    // rest to MM and dd. Fields absent from the pattern default to midnight.
    QTest::newRow("compact day") << "yyyyMMdd"
                                 << "20240305" << berlin({ 2024, 3, 5 }, { 0, 0 });
    QTest::newRow("compact day, month 13") << "yyyyMMdd"
                                           << "20241305" << none;
    // February 2024 has 29 days. Day 30 is refused and doesn't roll over to 1 March.
    QTest::newRow("compact day, february 30") << "yyyyMMdd"
                                              << "20240230" << none;
    QTest::newRow("compact day, separators") << "yyyyMMdd"
                                             << "2024-03-05" << none;
    QTest::newRow("names") << "EEE, d MMM yyyy"
                           << "Tue, 5 Mar 2024" << berlin({ 2024, 3, 5 }, { 0, 0 });
    // In twelve-hour time 12 AM is hour 0, so 12:30 AM is 00:30. The afternoon row adds 12 to 3
    // and also shows that the case of the marker doesn't matter.
    QTest::newRow("twelve hours") << "yyyy-MM-dd h:mm a"
                                  << "2024-03-05 12:30 AM" << berlin({ 2024, 3, 5 }, { 0, 30 });
    QTest::newRow("afternoon") << "yyyy-MM-dd h:mm a"
                               << "2024-03-05 3:07 pm" << berlin({ 2024, 3, 5 }, { 15, 7 });
    QTest::newRow("hour 13 in twelve-hour form") << "yyyy-MM-dd h:mm a"
                                                 << "2024-03-05 13:07 PM" << none;
    QTest::newRow("minute 60") << "yyyy-MM-dd HH:mm"
                               << "2024-03-05 10:60" << none;
    // Berlin's clocks jump from 02:00 to 03:00 on this day, so 02:30 doesn't exist. It moves
    // forward by the missing hour and isn't refused.
    QTest::newRow("skipped hour") << "yyyy-MM-dd HH:mm"
                                  << "2024-03-31 02:30" << berlin({ 2024, 3, 31 }, { 3, 30 });
    // Without a date in the pattern the day is 1 January 1970. The digits are a decimal fraction,
    // so .5 means 500 ms, and .012 in the next row means 12 ms.
    QTest::newRow("short fraction") << "HH:mm:ss.S"
                                    << "10:00:00.5" << berlin({ 1970, 1, 1 }, { 10, 0, 0, 500 });
    QTest::newRow("fraction with leading zero") << "HH:mm:ss.SSS"
                                                << "10:00:00.012" << berlin({ 1970, 1, 1 }, { 10, 0, 0, 12 });
    QTest::newRow("unpadded fields") << "y-M-d"
                                     << "2024-3-5" << berlin({ 2024, 3, 5 }, { 0, 0 });
}

void tst_DatePattern::parse()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto parsed = DatePattern(pattern).parse(text, us, berlinZone);
    // The check ends the function on a mismatch, so expected is valid whenever the instants are
    // compared.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(parsed->toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
}

void tst_DatePattern::fromQtFormat_data()
{
    QTest::addColumn<QString>("qt");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("long date") << "dddd, MMMM d, yyyy"
                               << "EEEE, MMMM d, yyyy";
    // With AP present h already means twelve-hour time and stays as it is. AP becomes a, and the
    // zone letter t becomes z.
    QTest::newRow("twelve-hour time") << "h:mm:ss AP t"
                                      << "h:mm:ss a z";
    QTest::newRow("day-hour time") << "HH:mm:ss.zzz"
                                   << "HH:mm:ss.SSS";
    // Qt reads h as a 24-hour field when the format has no AM/PM marker, so it must become H. The
    // right letter thus depends on the whole format string.
    QTest::newRow("single h without period") << "h:mm"
                                             << "H:mm";
    // A letter that Qt copies as plain text could be a field in the new pattern, so T gains
    // quotes. Text that is already quoted keeps its own.
    QTest::newRow("literal letters") << "yyyyTHH 'um' ddd"
                                     << "yyyy'T'HH 'um' EEE";
}

void tst_DatePattern::fromQtFormat()
{
    QFETCH(QString, qt);
    QFETCH(QString, pattern);
    QCOMPARE(DatePattern::fromQtFormat(qt).pattern(), pattern);
}

QTEST_GUILESS_MAIN(tst_DatePattern)
#include "tst_DatePattern.moc"
