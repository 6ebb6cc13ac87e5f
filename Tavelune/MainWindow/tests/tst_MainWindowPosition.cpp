#include "Tavelune/MainWindow/MainWindowPosition.h"

#include "Platform/UserDefaults.h"

#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace Tavelune;

class tst_MainWindowPosition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void movesKeptOut_data();
    void movesKeptOut();
    void lastOfSeveralDragsIsWrittenOnce();
    void smallDragKeepsTheRunningTimer();
    void flushWritesAtOnceAndOnlyAPendingPoint();
    void pointTextRoundTrips();

private:
    static QString stored() { return Platform::UserDefaults::standard().string(key()).value_or(QString()); }
    static QString key() { return QString::fromLatin1(MainWindowPosition::defaultsKey); }
    QDateTime m_initialIgnoreUntil;
    const QDateTime t0 = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
};

void tst_MainWindowPosition::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_initialIgnoreUntil = MainWindowPosition::ignoreMovesUntil();
}

void tst_MainWindowPosition::init()
{
    MainWindowPosition::flush();
    Platform::UserDefaults::standard().removeObject(key());
    MainWindowPosition::placementDepth = 0;
    MainWindowPosition::ignoreMovesUntil() = m_initialIgnoreUntil;
}

void tst_MainWindowPosition::movesKeptOut_data()
{
    QTest::addColumn<double>("afterPlacement"); // seconds after the last placement; < 0: none yet
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("mouseDown");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no placement yet: a drag counts") << -1.0 << 0 << true << true << true;
    QTest::newRow("0.2 s after a placement") << 0.2 << 0 << true << true << false;
    QTest::newRow("0.3 s after a placement") << 0.3 << 0 << true << true << true;
    QTest::newRow("during a placement") << 5.0 << 1 << true << true << false;
    QTest::newRow("no mouse button") << 5.0 << 0 << true << false << false;
    QTest::newRow("hidden window") << 5.0 << 0 << false << true << false;
}

void tst_MainWindowPosition::movesKeptOut()
{
    QFETCH(double, afterPlacement);
    QFETCH(int, depth);
    QFETCH(bool, visible);
    QFETCH(bool, mouseDown);
    QFETCH(bool, saved);

    if (afterPlacement >= 0) {
        MainWindowPosition::beginPlacement();
        MainWindowPosition::endPlacement(t0);
    } else {
        QVERIFY(MainWindowPosition::ignoreMovesUntil() < t0);
    }
    MainWindowPosition::placementDepth = depth;
    const QDateTime at = t0.addMSecs(qint64(std::max(afterPlacement, 0.0) * 1000));
    MainWindowPosition::noteMove(QPointF(40, 700), at, visible, mouseDown);
    QCOMPARE(MainWindowPosition::pendingTopLeft.has_value(), saved);
    QCOMPARE(MainWindowPosition::saveTimer != nullptr, saved);
    if (saved)
        MainWindowPosition::saveTimerFired(MainWindowPosition::saveTimer);
    QCOMPARE(stored(), saved ? QStringLiteral("{40, 700}") : QString());
}

void tst_MainWindowPosition::lastOfSeveralDragsIsWrittenOnce()
{
    for (int i = 0; i < 3; ++i)
        MainWindowPosition::noteMove(QPointF(10 + 5 * i, 500), t0.addMSecs(100 * i), true, true);
    QTimer *timer = MainWindowPosition::saveTimer;
    QVERIFY(timer && timer->isActive() && timer->isSingleShot());
    QCOMPARE(timer->interval(), 250);
    QCOMPARE(stored(), QString());
    QTRY_COMPARE_WITH_TIMEOUT(stored(), QStringLiteral("{20, 500}"), 5000);
    QVERIFY(!MainWindowPosition::saveTimer);
    QVERIFY(!MainWindowPosition::pendingTopLeft);
}

void tst_MainWindowPosition::smallDragKeepsTheRunningTimer()
{
    MainWindowPosition::noteMove(QPointF(100, 300), t0, true, true);
    QTimer *first = MainWindowPosition::saveTimer;
    MainWindowPosition::noteMove(QPointF(100.6, 299.5), t0.addMSecs(100), true, true);
    QCOMPARE(MainWindowPosition::saveTimer, first);
    QCOMPARE(*MainWindowPosition::pendingTopLeft, QPointF(100, 300));
    MainWindowPosition::flush();

    // Against the stored point once nothing is pending.
    MainWindowPosition::noteMove(QPointF(100.9, 300.9), t0.addMSecs(200), true, true);
    QVERIFY(!MainWindowPosition::pendingTopLeft);
    MainWindowPosition::noteMove(QPointF(100.9, 301.0), t0.addMSecs(300), true, true);
    QVERIFY(MainWindowPosition::pendingTopLeft);
}

void tst_MainWindowPosition::flushWritesAtOnceAndOnlyAPendingPoint()
{
    Platform::UserDefaults::standard().setString(key(), QStringLiteral("{1, 2}"));
    MainWindowPosition::flush();
    QCOMPARE(stored(), QStringLiteral("{1, 2}"));

    MainWindowPosition::noteMove(QPointF(-12.5, 880), t0, true, true);
    MainWindowPosition::flush();
    QCOMPARE(stored(), QStringLiteral("{-12.5, 880}"));
    QVERIFY(!MainWindowPosition::saveTimer);
}

void tst_MainWindowPosition::pointTextRoundTrips()
{
    for (const QPointF point : { QPointF(0, 0), QPointF(-12.5, 880), QPointF(1234.125, 0.1) })
        QCOMPARE(MainWindowPosition::pointFromText(MainWindowPosition::pointText(point)), point);
    QCOMPARE(MainWindowPosition::pointFromText(QStringLiteral("{3,4}")), QPointF(3, 4));
    QVERIFY(!MainWindowPosition::pointFromText(QStringLiteral("3, 4")));
    QVERIFY(!MainWindowPosition::pointFromText(QStringLiteral("{x, 4}")));
}

QTEST_GUILESS_MAIN(tst_MainWindowPosition)
#include "tst_MainWindowPosition.moc"
