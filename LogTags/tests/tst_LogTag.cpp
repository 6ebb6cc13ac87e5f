/*
 * Checks the tags' texts, equality and hashing, the wrapping millisecond stamp and one developer
 * line as it is written. Each slot ending in _data fills a table, and the slot of the same name
 * without the ending runs once per row.
 */
#include "LogTags/DebugLog.h"
#include "LogTags/LogTag.h"

#include <QTest>

#include <unordered_set>

using DebugKit::DebugLog;
using DebugKit::LogTag;

class tst_LogTag : public QObject
{
    Q_OBJECT
private slots:
    void values_data();
    void values();
    void equalityAndHashingByText();
    void millisWrapsEveryHundredSeconds_data();
    void millisWrapsEveryHundredSeconds();
    void developerLogRunsTheMessage();
};

void tst_LogTag::values_data()
{
    QTest::addColumn<LogTag>("tag");
    QTest::addColumn<QString>("text");
    QTest::newRow("review") << LogTag::review << "REVIEW";
    QTest::newRow("lofi") << LogTag::lofi << "LoFi";
    QTest::newRow("lofiNet") << LogTag::lofiNet << "LoFiNet";
    QTest::newRow("statsDebug") << LogTag::statsDebug << "StatsDebug";
    QTest::newRow("menuFS") << LogTag::menuFS << "MenuFS";
    QTest::newRow("projectsA11y") << LogTag::projectsA11y << "ProjectsA11y";
    QTest::newRow("pomadoras") << LogTag::pomadoras << "Pomadoras";
}

void tst_LogTag::values()
{
    QFETCH(LogTag, tag);
    QFETCH(QString, text);
    QCOMPARE(tag.rawValue, text);
}

void tst_LogTag::equalityAndHashingByText()
{
    QVERIFY(LogTag { "Panel" } == LogTag::panel);
    QVERIFY(!(LogTag { "panel" } == LogTag::panel));
    // The constant and the tag built from "Timer" count as one element, so three entries leave
    // two.
    std::unordered_set<LogTag> set { LogTag::timer, LogTag { "Timer" }, LogTag::sleep };
    QCOMPARE(set.size(), size_t(2));
    QCOMPARE(qHash(LogTag { "Energy" }), qHash(LogTag::energy));
}

void tst_LogTag::millisWrapsEveryHundredSeconds_data()
{
    QTest::addColumn<double>("uptime");
    QTest::addColumn<qint64>("millis");
    // 123456.789 s is 123456789 ms, and the remainder after dividing by 100000 is 56789.
    QTest::newRow("wrapped") << 123456.789 << qint64(56789);
    QTest::newRow("start") << 0.0 << qint64(0);
    // 99999.9 ms is cut to 99999; rounding would reach 100000 and wrap to 0.
    QTest::newRow("just below wrap") << 99.9999 << qint64(99999);
    QTest::newRow("at wrap") << 100.0 << qint64(0);
}

void tst_LogTag::millisWrapsEveryHundredSeconds()
{
    QFETCH(double, uptime);
    QFETCH(qint64, millis);
    QCOMPARE(DebugLog::millis(uptime), millis);
    // ms() does not wrap: the row with 100.0 gives 100000 here but 0 from millis().
    QCOMPARE(DebugLog::ms(10.0, 10.0 + uptime), qint64(uptime * 1000.0));
    QVERIFY(DebugLog::millis() >= 0 && DebugLog::millis() < 100000);
}

void tst_LogTag::developerLogRunsTheMessage()
{
    int calls = 0;
    // Has to be set before the log call, and fails the test if the line never comes. It therefore
    // needs a build with DEBUGKIT_DEVELOPER_LOG at 1.
    QTest::ignoreMessage(QtDebugMsg, "[Timer] stopped");
    DebugKit::dlog(LogTag::timer, [&] {
        ++calls;
        return QStringLiteral("stopped");
    });
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(tst_LogTag)
#include "tst_LogTag.moc"
