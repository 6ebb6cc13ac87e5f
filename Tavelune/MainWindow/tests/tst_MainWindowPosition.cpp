/*
 * Tests how the main window's top-left corner is saved and put back. A move goes through
 * noteMove(), which drops it or keeps it as a pending point; a single-shot timer or flush() then
 * writes that point to the user defaults as text such as "{40, 700}", and restore() reads it back.
 * The pending point, timer, placement depth and move flag are shared by all the tests, so init()
 * resets them before each one. Saved points have y growing upwards, while Qt's window coordinates
 * grow downwards.
 */
#include "Tavelune/MainWindow/MainWindowPosition.h"

#include "Platform/UserDefaults.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>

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
    void onScreenAsScreensComeAndGo_data();
    void onScreenAsScreensComeAndGo();
    void restorePutsTheTopLeftOnTheSavedPoint();
    void restoreIgnoresPointsOffEveryScreen();
    void constrainedKeepsTheFrameOnItsScreen();
    void userMoveEndsTheDefaultPlace();
    void aUserMoveIsKeptFromItsStartToItsEnd();

private:
    // A missing key reads as an empty string here, so comparing with QString() checks that nothing
    // was written.
    static QString stored() { return Platform::UserDefaults::standard().string(key()).value_or(QString()); }
    static QString key() { return QString::fromLatin1(MainWindowPosition::defaultsKey); }
    // The ignore time as it was before any placement; init() puts it back so that one test's
    // placement can't swallow another's moves.
    QDateTime m_initialIgnoreUntil;
    // noteMove() and endPlacement() take the time as an argument, so the tests name moments
    // relative to this one instead of waiting.
    const QDateTime t0 = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
};

void tst_MainWindowPosition::initTestCase()
{
    // Has to come before the first use of the defaults here: it turns QStandardPaths' writable
    // locations to test directories.
    QStandardPaths::setTestModeEnabled(true);
    m_initialIgnoreUntil = MainWindowPosition::ignoreMovesUntil();
}

void tst_MainWindowPosition::init()
{
    // Flushing comes first: a point still pending from the test before is written here and then
    // removed with the key. The other way round it would be left in the defaults.
    MainWindowPosition::flush();
    Platform::UserDefaults::standard().removeObject(key());
    MainWindowPosition::placementDepth = 0;
    MainWindowPosition::userMoveUnderWay = false;
    MainWindowPosition::ignoreMovesUntil() = m_initialIgnoreUntil;
}

void tst_MainWindowPosition::movesKeptOut_data()
{
    QTest::addColumn<double>("afterPlacement"); // seconds after the last placement; < 0: none yet
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<bool>("saved");
    QTest::newRow("no placement yet: a drag counts") << -1.0 << 0 << true << true << true;
    // With the next row this brackets the quiet time after a placement: not over at 200 ms, over
    // by 300 ms.
    QTest::newRow("0.2 s after a placement") << 0.2 << 0 << true << true << false;
    QTest::newRow("0.3 s after a placement") << 0.3 << 0 << true << true << true;
    // From here on 5 s have passed, so time no longer keeps the move out and each row tests one
    // other condition.
    QTest::newRow("during a placement") << 5.0 << 1 << true << true << false;
    QTest::newRow("not by the user") << 5.0 << 0 << true << false << false;
    QTest::newRow("hidden window") << 5.0 << 0 << false << true << false;
}

void tst_MainWindowPosition::movesKeptOut()
{
    QFETCH(double, afterPlacement);
    QFETCH(int, depth);
    QFETCH(bool, visible);
    QFETCH(bool, byUser);
    QFETCH(bool, saved);

    if (afterPlacement >= 0) {
        MainWindowPosition::beginPlacement();
        MainWindowPosition::endPlacement(t0);
    } else {
        QVERIFY(MainWindowPosition::ignoreMovesUntil() < t0);
    }
    MainWindowPosition::placementDepth = depth;
    const QDateTime at = t0.addMSecs(qint64(std::max(afterPlacement, 0.0) * 1000));
    MainWindowPosition::noteMove(QPointF(40, 700), at, visible, byUser);
    QCOMPARE(MainWindowPosition::pendingTopLeft.has_value(), saved);
    QCOMPARE(MainWindowPosition::saveTimer != nullptr, saved);
    if (saved)
        MainWindowPosition::saveTimerFired(MainWindowPosition::saveTimer);
    QCOMPARE(stored(), saved ? QStringLiteral("{40, 700}") : QString());
}

void tst_MainWindowPosition::lastOfSeveralDragsIsWrittenOnce()
{
    // Notes x = 10, 15 and 20 without returning to the event loop, so the timer can't fire in
    // between and only the last point is written.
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
    // Off by 0.6 in x and 0.5 in y, under 1 on both axes, so the first point and its timer stay.
    MainWindowPosition::noteMove(QPointF(100.6, 299.5), t0.addMSecs(100), true, true);
    QCOMPARE(MainWindowPosition::saveTimer, first);
    QCOMPARE(*MainWindowPosition::pendingTopLeft, QPointF(100, 300));
    MainWindowPosition::flush();

    // Against the stored point once nothing is pending.
    MainWindowPosition::noteMove(QPointF(100.9, 300.9), t0.addMSecs(200), true, true);
    QVERIFY(!MainWindowPosition::pendingTopLeft);
    // y is now a full 1 away from the stored 300, which is enough for a new pending point although
    // x is only 0.9 away.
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
    // The space after the comma is optional when reading; the braces and the two numbers are not.
    QCOMPARE(MainWindowPosition::pointFromText(QStringLiteral("{3,4}")), QPointF(3, 4));
    QVERIFY(!MainWindowPosition::pointFromText(QStringLiteral("3, 4")));
    QVERIFY(!MainWindowPosition::pointFromText(QStringLiteral("{x, 4}")));
}

using Frames = std::vector<QRectF>;

void tst_MainWindowPosition::onScreenAsScreensComeAndGo_data()
{
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("onScreen");
    // y grows upwards: the laptop's available frame is 0..1440 by 0..876.
    const QRectF laptop(0, 0, 1440, 876);
    const QRectF rightMonitor(1440, -200, 1920, 1080);
    QTest::newRow("on the only screen") << Frames { laptop } << QPointF(100, 800) << true;
    // This row and the next stand on either side of the limit: 1440 - 1420 = 20 is too near the
    // right edge, 1440 - 1416 = 24 is enough. The bottom edge is tested with 10 and 24.
    QTest::newRow("20 from the right edge") << Frames { laptop } << QPointF(1420, 800) << false;
    QTest::newRow("24 from the right edge") << Frames { laptop } << QPointF(1416, 800) << true;
    QTest::newRow("10 above the bottom") << Frames { laptop } << QPointF(100, 10) << false;
    QTest::newRow("24 above the bottom") << Frames { laptop } << QPointF(100, 24) << true;
    QTest::newRow("on the top edge") << Frames { laptop } << QPointF(100, 876) << true;
    // The monitor covers x from 1440 to 3360 and y from -200 to 880, so it alone holds (2000,
    // 600).
    QTest::newRow("on a monitor added") << Frames { laptop, rightMonitor } << QPointF(2000, 600) << true;
    QTest::newRow("that monitor removed") << Frames { laptop } << QPointF(2000, 600) << false;
    QTest::newRow("no screens") << Frames {} << QPointF(100, 800) << false;
}

void tst_MainWindowPosition::onScreenAsScreensComeAndGo()
{
    QFETCH(Frames, frames);
    QFETCH(QPointF, point);
    QFETCH(bool, onScreen);
    QCOMPARE(MainWindowPosition::isOnScreen(point, frames), onScreen);
}

void tst_MainWindowPosition::restorePutsTheTopLeftOnTheSavedPoint()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The flip of y uses the screen's full height, not the available one: on a screen 800 high, a
    // saved y of 720 is 80 from the top.
    const int primaryHeight = QGuiApplication::primaryScreen()->geometry().height();
    QWidget window;
    window.resize(200, 100);
    Platform::UserDefaults::standard().setString(key(), QStringLiteral("{120, %1}").arg(primaryHeight - 80));
    QVERIFY(MainWindowPosition::restore(window));
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(120, 80));

    // A top-left near the bottom-right corner: the whole frame is moved onto the screen.
    Platform::UserDefaults::standard().setString(
        key(), MainWindowPosition::pointText(QPointF(area.right() - 30, primaryHeight - (area.bottom() - 30))));
    // The point is far enough from the edges to count as on screen, but a window of 200 by 100
    // placed there would stick out.
    QVERIFY(MainWindowPosition::restore(window));
    QVERIFY(area.contains(window.frameGeometry()));
}

void tst_MainWindowPosition::restoreIgnoresPointsOffEveryScreen()
{
    QWidget window;
    window.move(5, 6);
    QVERIFY(!MainWindowPosition::restore(window)); // nothing saved
    for (const QString &saved : { QStringLiteral("{-500, 300}"), QStringLiteral("{100, 99999}"),
             QStringLiteral("not a point") }) {
        Platform::UserDefaults::standard().setString(key(), saved);
        QVERIFY2(!MainWindowPosition::restore(window), qPrintable(saved));
        QCOMPARE(Platform::UserDefaults::standard().string(key()), saved); // kept for a later screen
    }
    QCOMPARE(window.pos(), QPoint(5, 6));
}

void tst_MainWindowPosition::constrainedKeepsTheFrameOnItsScreen()
{
    const QRect area(0, 30, 1000, 700);
    // The area spans x from 0 to 1000 and y from 30 to 730, so x becomes 1000 - 200 = 800 and y
    // 730 - 200 = 530.
    QCOMPARE(MainWindowPosition::constrained({ 900, 600, 200, 200 }, area), QRect(800, 530, 200, 200));
    QCOMPARE(MainWindowPosition::constrained({ -50, 0, 200, 200 }, area), QRect(0, 30, 200, 200));
    // Wider than the area: the width is cut to 1000 and the left edge moves to 0, while y and
    // height already fit.
    QCOMPARE(MainWindowPosition::constrained({ 10, 40, 2000, 100 }, area), QRect(0, 40, 1000, 100));
    QCOMPARE(MainWindowPosition::constrained({ 10, 40, 20, 20 }, area), QRect(10, 40, 20, 20));
}

void tst_MainWindowPosition::userMoveEndsTheDefaultPlace()
{
    MainWindowPosition::mainWindowAtDefaultPosition = true;
    MainWindowPosition::noteMove(QPointF(40, 700), t0, true, false);
    QVERIFY(MainWindowPosition::mainWindowAtDefaultPosition); // not by the user: the program moved it
    MainWindowPosition::noteMove(QPointF(40, 700), t0, true, true);
    QVERIFY(!MainWindowPosition::mainWindowAtDefaultPosition);
}

// While a window manager moves the window no mouse button shows as held: what
// counts is the drag area's move, and its end notes the place it is given even
// when Qt has not seen the window move there yet.
void tst_MainWindowPosition::aUserMoveIsKeptFromItsStartToItsEnd()
{
    QWidget window;
    window.setGeometry(100, 120, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // With no button held, only beginUserMove() can make the later move count as the user's.
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
    MainWindowPosition::noteMoved(window);
    QVERIFY(!MainWindowPosition::pendingTopLeft);

    MainWindowPosition::beginUserMove();
    window.move(300, 200);
    MainWindowPosition::noteMoved(window);
    QVERIFY(MainWindowPosition::pendingTopLeft);
    const QPointF during = *MainWindowPosition::pendingTopLeft;
    // The window was moved to (300, 200) and the end reports (340, 220): 40 to the right and 20
    // down, which is +40 and -20 with y upwards.
    MainWindowPosition::endUserMove(window, QPoint(340, 220));
    QVERIFY(!MainWindowPosition::userMoveUnderWay);
    QCOMPARE(*MainWindowPosition::pendingTopLeft, during + QPointF(40, -20));
    MainWindowPosition::flush();

    // After the end, moves are the program's again.
    window.move(10, 10);
    MainWindowPosition::noteMoved(window);
    MainWindowPosition::endUserMove(window, QPoint(10, 10));
    QVERIFY(!MainWindowPosition::pendingTopLeft);
}

QTEST_MAIN(tst_MainWindowPosition)
#include "tst_MainWindowPosition.moc"
