/*
 * Checks that hours, day-period letters and full date texts follow the default QLocale's clock,
 * and that format patterns are classified and rendered correctly. ClockFormat keeps its formatters
 * between calls, so after QLocale::setDefault a test must call invalidate() or send the
 * application a LocaleChange event before it reads any text. The default locale is shared by the
 * whole process, so tests that depend on it set their own.
 */
#include "Tavelune/Timer/ClockFormat.h"

#include "MoreUI/Localization/Locale.h"

#include <QTest>

using namespace Tavelune;

class tst_ClockFormat : public QObject
{
    Q_OBJECT
private slots:
    void hourText_data();
    void hourText();
    void localeChangeTakesEffectAtNextCall();
    void twelveHourFormats_data();
    void twelveHourFormats();
    void patterns_data();
    void patterns();
    void dateTimeTextsFollowTheClock_data();
    void dateTimeTextsFollowTheClock();
};

void tst_ClockFormat::hourText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("meridiem");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    // The day-period letter is expected in the 24-hour rows too, because the test asks its
    // formatter directly whatever the clock.
    QTest::newRow("12-hour afternoon") << us << QTime(15, 7) << "3"
                                       << "P";
    QTest::newRow("24-hour afternoon") << de << QTime(15, 7) << "15"
                                       << "P";
    // Half past midnight is the edge case: hour 0 reads 12 on the 12-hour clock and 00 on the
    // 24-hour one.
    QTest::newRow("12-hour after midnight") << us << QTime(0, 30) << "12"
                                            << "A";
    QTest::newRow("24-hour after midnight") << de << QTime(0, 30) << "00"
                                            << "A";
    QTest::newRow("12-hour noon") << us << QTime(12, 0) << "12"
                                  << "P";
    QTest::newRow("24-hour morning") << de << QTime(9, 59) << "09"
                                     << "A";
}

void tst_ClockFormat::hourText()
{
    QFETCH(QLocale, locale);
    QFETCH(QTime, time);
    QFETCH(QString, hour);
    QFETCH(QString, meridiem);
    QLocale::setDefault(locale);
    // Without this the formatters kept from the previous row's locale would still answer.
    ClockFormat::invalidate();
    const QDateTime date(QDate(2024, 5, 1), time);
    QCOMPARE(ClockFormat::hourText(date), hour);
    QCOMPARE(ClockFormat::meridiemFormatter()->string(date), meridiem);
    // The pattern is "h" even in the German rows, where hourText gives 15, so the 24-hour text
    // does not come from this pattern as it stands.
    QCOMPARE(ClockFormat::hourFormatter()->dateFormat(), "h");
}

void tst_ClockFormat::localeChangeTakesEffectAtNextCall()
{
    const QDateTime date(QDate(2024, 5, 1), QTime(15, 7));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ClockFormat::invalidate();
    QCOMPARE(ClockFormat::hourText(date), "3");
    const auto formatter = ClockFormat::hourFormatter();
    QCOMPARE(ClockFormat::hourFormatter(), formatter); // kept between calls

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(ClockFormat::hourText(date), "3"); // not told yet
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers before it returns, so the event can live on the stack and the next call
    // already sees the German clock.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(ClockFormat::hourText(date), "15");
    QVERIFY(ClockFormat::hourFormatter() != formatter);
}

void tst_ClockFormat::twelveHourFormats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("twelve");
    QTest::newRow("AM/PM") << "h:mm AP" << true;
    QTest::newRow("lower-case am/pm") << "h:mm ap" << true;
    QTest::newRow("24-hour") << "HH:mm" << false;
    // A letter inside quotes is literal text and must not be taken for a day-period marker.
    QTest::newRow("quoted letter") << "HH 'a' mm" << false;
    QTest::newRow("day period before") << "Ah:mm" << true;
}

void tst_ClockFormat::twelveHourFormats()
{
    QFETCH(QString, format);
    QFETCH(bool, twelve);
    QCOMPARE(ClockFormat::formatUses12HourClock(format), twelve);
}

void tst_ClockFormat::patterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    // Doubled letters pad to two digits and single ones do not: 3:05 gives 03:05, while 23:09
    // under "H.m" gives 23.9. Two quotes in a row stand for one apostrophe.
    QTest::newRow("padded") << "hh:mm a" << QTime(3, 5) << "03:05 AM";
    QTest::newRow("24-hour") << "H.m" << QTime(23, 9) << "23.9";
    QTest::newRow("quoted") << "HH 'h' mm''" << QTime(7, 30) << "07 h 30'";
}

void tst_ClockFormat::patterns()
{
    QFETCH(QString, pattern);
    QFETCH(QTime, time);
    QFETCH(QString, text);
    DateFormatter formatter(pattern, QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(formatter.string(time), text);
}

void tst_ClockFormat::dateTimeTextsFollowTheClock_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("time");
    QTest::newRow("US") << QLocale(QLocale::English, QLocale::UnitedStates) << "3:07";
    // The same language as the US row but a 24-hour clock, so the territory has to count as well.
    QTest::newRow("UK") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "15:07";
    QTest::newRow("Russia") << QLocale(QLocale::Russian, QLocale::Russia) << "15:07";
    QTest::newRow("C") << QLocale::c() << "15:07";
}

// The program's language (English here) does not decide the clock: a date and
// time written out reads as the panel's hours do.
void tst_ClockFormat::dateTimeTextsFollowTheClock()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, time);
    MoreUI::setForceCurrentLocale(QStringLiteral("en"));
    QLocale::setDefault(locale);
    ClockFormat::invalidate();
    const QDateTime moment(QDate(2026, 12, 27), QTime(15, 7));
    // The moment is built in local time and passed as UTC; the text must be converted back to
    // local time to read 15:07 or 3:07.
    const QString text = ClockFormat::dateTimeText(moment.toUTC());
    QVERIFY2(text.contains(time), qPrintable(text));
    QCOMPARE(text.contains(QStringLiteral("PM")), ClockFormat::uses12HourClock());
    QVERIFY2(text.contains(ClockFormat::hourText(moment)), qPrintable(text));
    // Lifts the forced language so that it does not carry over into later rows.
    MoreUI::setForceCurrentLocale(std::nullopt);
}

QTEST_GUILESS_MAIN(tst_ClockFormat)
#include "tst_ClockFormat.moc"
