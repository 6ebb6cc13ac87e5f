/*
 * Checks the two figures of the small timer in its idle, running and paused states, and how little
 * a tick repaints. The view reads time through a callback on the rig's clock, so the tests set the
 * time themselves. Idle figures are hours and minutes of the mode's total; under way they are
 * minutes and seconds. The rig is declared before the view because the view refers to its parts.
 */
#include "PanelTestKit.h"

#include "Tavelune/MainWindow/SmallTimerView.h"

using namespace PanelTest;

class tst_SmallTimerView : public QObject
{
    Q_OBJECT
private slots:
    void idleShowsTodaysTotalOfTheMode();
    void underWayShowsTheElapsedTime();
};

void tst_SmallTimerView::idleShowsTodaysTotalOfTheMode()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    SmallTimerView view(vm, vm.cdTimer(), *rig.stats, [&] { return rig.clock.wall; });
    view.resize(view.sizeHint());
    QCOMPARE(view.titleKey(), QStringLiteral("idle_elapsed_today_title"));
    QCOMPARE(view.firstText() + view.secondText(), QStringLiteral("0000"));

    // The 59 seconds are cut off, not rounded up: the view shows 03 and 05.
    record(*rig.stats, SessionType::work, 3 * 3600 + 5 * 60 + 59);
    record(*rig.stats, SessionType::break_, 600);
    vm.refreshPomodoros();
    QCOMPARE(view.firstText(), QStringLiteral("03"));
    QCOMPARE(view.secondText(), QStringLiteral("05"));
    QVERIFY(showsColour(render(view), view.rect(), ThemeManager::shared().palette().focus));

    // The total now comes from the break record alone: 600 seconds, or 00 and 10.
    vm.breakModeEnabled = true;
    Rig::settle();
    QCOMPARE(view.firstText(), QStringLiteral("00"));
    QCOMPARE(view.secondText(), QStringLiteral("10"));
    QVERIFY(showsColour(render(view), view.rect(), ThemeManager::shared().palette().breakTime));
}

void tst_SmallTimerView::underWayShowsTheElapsedTime()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    SmallTimerView view(vm, vm.cdTimer(), *rig.stats, [&] { return rig.clock.wall; });
    rig.visibility.isVisible = true;
    vm.appState = AppState::going;
    Rig::settle();
    // 125 seconds under way read as 2 min 5 s.
    rig.tickAfter(125);
    Rig::settle();
    QCOMPARE(view.titleKey(), QStringLiteral("ongoing_elapsed_time_title"));
    QCOMPARE(view.firstText(), QStringLiteral("02"));
    QCOMPARE(view.secondText(), QStringLiteral("05"));

    // A tick repaints the figures that changed, nothing else.
    view.resize(view.sizeHint());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QImage before = render(view);
    PaintRecorder painted(view);
    // From 02'05 to 02'06 just the second figure changes.
    rig.tickAfter(1.0);
    QCoreApplication::processEvents();
    QRegion region = painted.take();
    QVERIFY(!region.isEmpty());
    QVERIFY(view.secondRect().toAlignedRect().contains(region.boundingRect()));
    // The texts the repaint leaves out have no ink there.
    QCOMPARE(repainted(view, before, region.boundingRect()), render(view));
    before = render(view);
    // Drops what has been recorded so far, so that the next region belongs to the next tick alone.
    painted.take();
    rig.tickAfter(55.0); // 03'01: both figures
    QCoreApplication::processEvents();
    region = painted.take();
    // A region wider than the second figure must reach into the first as well.
    QVERIFY(region.boundingRect().width() > view.secondRect().width());
    QVERIFY(view.figuresRect().toAlignedRect().contains(region.boundingRect()));
    // The partial repaint laid over the old picture must match a full render, or old ink would
    // remain.
    QCOMPARE(repainted(view, before, region.boundingRect()), render(view));

    vm.appState = AppState::paused;
    Rig::settle();
    QCOMPARE(view.titleKey(), QStringLiteral("ongoing_elapsed_time_title"));
    QCOMPARE(view.firstText(), QStringLiteral("03"));
}

QTEST_MAIN(tst_SmallTimerView)
#include "tst_SmallTimerView.moc"
