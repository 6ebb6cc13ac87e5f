/*
 * Checks the record rules that need no disk: which sessions are plausible, which characters a
 * title keeps, which stored words map to enum values and when two sessions are equal. Two of the
 * tests are table-driven: a _data function supplies rows and the test of the same name runs once
 * per row. The plausibility rows overwrite four fields of a fixture session, whose other fields
 * must be plausible for a row to pass.
 */
#include "StatsFixtures.h"

#include "Tavelune/Stats/SanitizeTitle.h"

#include <QTest>

using namespace Tavelune;
using namespace StatsFixtures;

class tst_StatsRecords : public QObject
{
    Q_OBJECT
private slots:
    // Set before the first test because the year comparison uses local time; in winter Berlin is
    // one hour ahead of UTC.
    void initTestCase() { qputenv("TZ", "Europe/Berlin"); }
    void plausibility_data();
    void plausibility();
    void sanitize_data();
    void sanitize();
    void rawTextsAreExact();
    void equalityIsExactAndCanonical();
};

void tst_StatsRecords::plausibility_data()
{
    QTest::addColumn<qint64>("planned");
    QTest::addColumn<qint64>("active"); // -1000: absent
    QTest::addColumn<QString>("startedAt");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("sane");
    const QString day = "2024-03-05T10:00:00Z";
    // The planned length may run from 0 to 86400 s with both ends included, so 86401 and -1 fail.
    QTest::newRow("a full day planned") << 86400LL << -1000LL << day << "2024-03-05" << true;
    QTest::newRow("planned too long") << 86401LL << -1000LL << day << "2024-03-05" << false;
    QTest::newRow("planned negative") << -1LL << -1000LL << day << "2024-03-05" << false;
    QTest::newRow("active negative") << 1500LL << -5LL << day << "2024-03-05" << false;
    QTest::newRow("active too long") << 1500LL << 90000LL << day << "2024-03-05" << false;
    // Both ends of the start range are excluded: midnight UTC at the start of 2000 and of 2100
    // fails, while one second inside passes. The keys are acceptable, so the instant decides.
    QTest::newRow("exactly 2000") << 0LL << -1000LL << "2000-01-01T00:00:00Z"
                                  << "2000-01-01" << false;
    QTest::newRow("just after 2000") << 0LL << -1000LL << "2000-01-01T00:00:01Z"
                                     << "2000-01-01" << true;
    QTest::newRow("exactly 2100") << 0LL << -1000LL << "2100-01-01T00:00:00Z"
                                  << "2099-12-31" << false;
    QTest::newRow("just before 2100") << 0LL << -1000LL << "2099-12-31T23:59:59Z"
                                      << "2099-12-31" << true;
    QTest::newRow("short key") << 0LL << -1000LL << day << "2024-3-05" << false;
    QTest::newRow("month 0") << 0LL << -1000LL << day << "2024-00-10" << false;
    QTest::newRow("month 13") << 0LL << -1000LL << day << "2024-13-01" << false;
    QTest::newRow("day 32") << 0LL << -1000LL << day << "2024-02-32" << false;
    QTest::newRow("year 1999") << 0LL << -1000LL << day << "1999-12-31" << false;
    // The day is held against 31 whatever the month, so 31 February passes where 32 fails.
    QTest::newRow("31 February passes") << 0LL << -1000LL << day << "2024-02-31" << true;
    // Ten characters like a proper key, but splitting at the dashes gives "2024", "", "3" and
    // "05".
    QTest::newRow("four pieces") << 0LL << -1000LL << day << "2024--3-05" << false;
    // Three pieces and ten characters, and "+3" still reads as the number 3, so this key is
    // accepted.
    QTest::newRow("plus sign") << 0LL << -1000LL << day << "2024-+3-05" << true;
    QTest::newRow("next year") << 0LL << -1000LL << day << "2025-01-01" << true;
    QTest::newRow("two years off") << 0LL << -1000LL << day << "2026-01-01" << false;
    // 2023-12-31T23:30Z is already 2024 in Berlin; 2025 is one year from that local year.
    QTest::newRow("local year decides") << 0LL << -1000LL << "2023-12-31T23:30:00Z"
                                        << "2025-01-01" << true;
    // The last character is the Arabic-Indic five: length and dashes are right, but it is not
    // taken as a digit.
    QTest::newRow("non-ASCII digit") << 0LL << -1000LL << day << QString::fromUtf8("2024-03-0\u0665")
                                     << false;
}

void tst_StatsRecords::plausibility()
{
    QFETCH(qint64, planned);
    QFETCH(qint64, active);
    QFETCH(QString, startedAt);
    QFETCH(QString, key);
    QFETCH(bool, sane);
    TimerSession s = session(1);
    s.plannedDurationSec = planned;
    // Mapping -1000 to no value leaves -5 free to be a real negative duration.
    s.activeDurationSec = active == -1000 ? std::nullopt : std::optional<qint64>(active);
    s.startedAt = utc(startedAt.toLatin1());
    s.localDateKey = key;
    QCOMPARE(s.isSane(), sane);
}

void tst_StatsRecords::sanitize_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // Control characters are taken out and not replaced by a space, so the two words run together.
    QTest::newRow("tab and line feed") << "Deep\twork\n"
                                       << "Deepwork";
    QTest::newRow("only zero width space") << QString(QChar(0x200B)) << "";
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // U+200D joins the three people into one sign, so this format character must survive although
    // U+200B is removed.
    QTest::newRow("joined emoji") << family << family;
    QTest::newRow("override and BOM") << QString::fromUtf8("\u202Eab\uFEFFc\u2066") << "abc";
    // U+E0001 takes two UTF-16 units in a QString; a filter that tested single QChars would miss
    // it.
    QTest::newRow("format character outside the BMP") << QString::fromUtf8("a\U000E0001b") << "ab";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_StatsRecords::sanitize()
{
    QFETCH(QString, title);
    QFETCH(QString, expected);
    QCOMPARE(sanitizeTitle(title), expected);
}

void tst_StatsRecords::rawTextsAreExact()
{
    // Case matters, and the stored word can differ from the enumerator: work is stored as "focus".
    QVERIFY(sessionTypeFromRaw(u"focus") == SessionType::work);
    QVERIFY(!sessionTypeFromRaw(u"Focus"));
    QVERIFY(!sessionStatusFromRaw(u"finished"));
    QVERIFY(!sessionStopReasonFromRaw(u"appClosed"));
    QVERIFY(sessionStopReasonFromRaw(u"app_closed") == SessionStopReason::appClosed);
    QCOMPARE(toString(SessionStopReason::appClosed), "app_closed");
    QCOMPARE(toString(SessionType::break_), "break");
}

void tst_StatsRecords::equalityIsExactAndCanonical()
{
    TimerSession a = session(1);
    TimerSession b = a;
    b.updatedAt = a.updatedAt.addMSecs(300);
    // Nothing is rounded to whole seconds here: 300 ms make the records unequal.
    QVERIFY(!(a == b));

    b = a;
    a.label = QString::fromUtf8("Caf\u00E9");
    b.label = QString::fromUtf8("Cafe\u0301");
    QVERIFY(a == b);
    // Equal records must hash alike, or a hash table could hold both; the hash therefore has to
    // treat the composed and the decomposed é as one text.
    QCOMPARE(qHash(a), qHash(b));
    b.label.reset();
    QVERIFY(!(a == b));
}

QTEST_GUILESS_MAIN(tst_StatsRecords)
#include "tst_StatsRecords.moc"
