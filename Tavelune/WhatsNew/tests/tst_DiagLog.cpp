/*
 * Checks the text of a log entry and the limit on how many are kept. The limit is tested on the
 * log shared by the whole process, which must be empty at the start: an entry logged by an earlier
 * test would shift the expected counts.
 */
#include "Tavelune/WhatsNew/DiagLog.h"

#include <QTest>

using Tavelune::DiagLog;

class tst_DiagLog : public QObject
{
    Q_OBJECT
private slots:
    void entryText_data();
    void entryText();
    void keepsNewest120();
};

void tst_DiagLog::entryText_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("morning") << QTime(9, 5, 7) << "stats" << "export failed: x" << "09:05:07  [stats] export failed: x";
    QTest::newRow("evening") << QTime(21, 5, 7) << "sync" << "t" << "21:05:07  [sync] t";
    // Empty parts keep their place: the brackets and the space after them stay.
    QTest::newRow("empty tag and text") << QTime(0, 0, 0) << "" << "" << "00:00:00  [] ";
}

void tst_DiagLog::entryText()
{
    QFETCH(QTime, time);
    QFETCH(QString, tag);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DiagLog::entry(time, tag, text), expected);
}

void tst_DiagLog::keepsNewest120()
{
    auto &log = DiagLog::shared();
    for (int i = 1; i <= 12; ++i)
        log.log("t", QString::number(i));
    const QStringList twelve = log.last(30);
    QCOMPARE(twelve.size(), 12);
    // The bracket keeps "11" from passing as "1". Entries come oldest first.
    QVERIFY(twelve.first().endsWith("] 1"));

    // Entry 121 is one more than the log holds, so "1" is pushed out and "2" becomes the oldest.
    for (int i = 13; i <= 121; ++i)
        log.log("t", QString::number(i));
    const QStringList all = log.last(500);
    QCOMPARE(all.size(), DiagLog::maxEntries);
    QVERIFY(all.first().endsWith("] 2"));
    QVERIFY(all.last().endsWith("] 121"));
}

QTEST_GUILESS_MAIN(tst_DiagLog)
#include "tst_DiagLog.moc"
