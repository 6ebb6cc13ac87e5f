#include "Tavelune/MainWindow/SoundPageSwitcher.h"
#include "Tavelune/MainWindow/SoundPageSwitcherBar.h"
#include "Tavelune/MainWindow/SoundPanelPager.h"
#include "Tavelune/MainWindow/Ports/BottomPanelPage.h"
#include "Tavelune/MainWindow/Ports/PlaceholderPage.h"
#include "Tavelune/Projects/ProjectsModel.h"
#include "Tavelune/Timer/tests/TimerTestEnvironment.h"

#include "LoFiPlayerKit/LoFiTransport.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace TimerTest;

namespace {

// Counts the wheel events that reach a widget.
struct WheelCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel)
            ++count;
        return false;
    }
};

// A panel of the pager's width: a 156-point block over the pager at the bottom.
struct PagerWindow
{
    explicit PagerWindow(MainViewModel &model)
        : pager(new SoundPanelPager(model, &window, clock))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *block = new QWidget(&window);
        block->setFixedSize(SoundPanelPager::pageWidth, 156);
        layout->addWidget(block);
        layout->addWidget(pager);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        window.show();
    }

    // Sends one wheel event at `fromBottom` points above the window's bottom edge
    // to the widget there; true when it reached that widget.
    bool wheel(QPointF delta, double fromBottom = 100, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        window.adjustSize();
        const QPoint at(200, window.height() - int(fromBottom));
        QWidget *target = window.childAt(at);
        if (!target)
            target = &window;
        WheelCounter counter;
        target->installEventFilter(&counter);
        QWheelEvent event(target->mapFrom(&window, QPointF(at)), window.mapToGlobal(QPointF(at)),
            delta.toPoint(), QPoint(), Qt::NoButton, Qt::NoModifier, phase, false);
        event.setTimestamp(++timestamp);
        QApplication::sendEvent(target, &event);
        target->removeEventFilter(&counter);
        return counter.count > 0;
    }

    MoreUI::ManualAnimationClock clock;
    QWidget window;
    SoundPanelPager *pager;
    quint64 timestamp = 0;
};

} // namespace

class tst_SoundPanelPager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void layoutFollowsTheOpenPage();
    void oneSwipeMovesOnePage();
    void swipePastTheEndsChangesNothing();
    void scrollingThatReachesThePage_data();
    void scrollingThatReachesThePage();
    void phasedSwipeAndItsMomentum();
    void statsPageHeights();
    void statsSlotCountsActiveProjects();
    void switcherBarOpensSwitchesAndCloses();
};

void tst_SoundPanelPager::layoutFollowsTheOpenPage()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    PagerWindow panel(vm);
    QCOMPARE(panel.pager->height(), 0);
    // No page is built before it is first shown.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!panel.pager->page(i));
    vm.showBottomPanel = BottomPanel::murmel;
    QCOMPARE(panel.pager->height(), 429);
    QCOMPARE(panel.pager->currentIndex(), 1);
    QVERIFY(static_cast<PlaceholderPage *>(panel.pager->page(1))->isShown());
    QVERIFY(!panel.pager->page(0));
    QVERIFY(!panel.pager->page(2));
    // Only the current page lies inside the pager: the others are out of sight and out of reach.
    QCOMPARE(panel.pager->page(1)->mapTo(panel.pager, QPoint(0, 0)), QPoint(0, 0));
    // Screen readers find only the page in view.
    const auto readPages = [&] {
        QList<QObject *> found;
        QAccessibleInterface *strip
            = QAccessible::queryAccessibleInterface(panel.pager->page(1)->parentWidget());
        for (int i = 0; i < strip->childCount(); ++i)
            found << strip->child(i)->object();
        return found;
    };
    QCOMPARE(readPages(), QList<QObject *> { panel.pager->page(1) });
    vm.showBottomPanel = BottomPanel::lofi;
    QCOMPARE(readPages(), QList<QObject *> { panel.pager->page(0) });
    QCOMPARE(panel.pager->height(), 264);
    vm.showBottomPanel = BottomPanel::none;
    QCOMPARE(panel.pager->height(), 0);
    QCOMPARE(panel.pager->currentIndex(), 0); // the last open page
    QVERIFY(!static_cast<PlaceholderPage *>(panel.pager->page(0))->isShown());
    QVERIFY(!static_cast<PlaceholderPage *>(panel.pager->page(1))->isShown()); // kept, not on display
    QVERIFY(!panel.pager->page(2));
    // Scrolling with no page open reaches the views.
    QVERIFY(panel.wheel({ -60, 0 }, 10));
    Rig::settle();
}

void tst_SoundPanelPager::oneSwipeMovesOnePage()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = BottomPanel::lofi;
    PagerWindow panel(vm);

    QVERIFY(!panel.wheel({ -29, 0 })); // under the threshold: taken, nothing moves
    QVERIFY(vm.showBottomPanel() == BottomPanel::lofi);
    panel.clock.advance(0.05);
    QVERIFY(!panel.wheel({ -1, 0 })); // 30 in all: the next page
    QVERIFY(vm.showBottomPanel() == BottomPanel::murmel);
    for (int i = 0; i < 5; ++i) { // the rest of the same gesture is taken without moving again
        panel.clock.advance(0.1);
        QVERIFY(!panel.wheel({ -60, 0 }));
    }
    QVERIFY(vm.showBottomPanel() == BottomPanel::murmel);

    panel.clock.advance(0.2); // a pause ends the gesture; the next one moves on
    QVERIFY(!panel.wheel({ -60, 0 }));
    QVERIFY(vm.showBottomPanel() == BottomPanel::stats);
    panel.clock.advance(0.2);
    QVERIFY(!panel.wheel({ 60, 0 }));
    QVERIFY(vm.showBottomPanel() == BottomPanel::murmel);
    Rig::settle();
}

void tst_SoundPanelPager::swipePastTheEndsChangesNothing()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = BottomPanel::lofi;
    PagerWindow panel(vm);
    QVERIFY(!panel.wheel({ 60, 0 }));
    QVERIFY(vm.showBottomPanel() == BottomPanel::lofi);
    vm.showBottomPanel = BottomPanel::stats;
    panel.clock.advance(1);
    QVERIFY(!panel.wheel({ -60, 0 }));
    QVERIFY(vm.showBottomPanel() == BottomPanel::stats);
    Rig::settle();
}

void tst_SoundPanelPager::scrollingThatReachesThePage_data()
{
    QTest::addColumn<BottomPanel>("page");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<double>("fromBottom");
    QTest::newRow("vertical") << BottomPanel::murmel << QPointF(-20, -60) << 100.0;
    QTest::newRow("above the pager") << BottomPanel::lofi << QPointF(-60, 0) << 300.0;
    QTest::newRow("stats bottom band") << BottomPanel::stats << QPointF(-60, 0) << 20.0;
}

void tst_SoundPanelPager::scrollingThatReachesThePage()
{
    QFETCH(BottomPanel, page);
    QFETCH(QPointF, delta);
    QFETCH(double, fromBottom);
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = page;
    PagerWindow panel(vm);
    QVERIFY(panel.wheel(delta, fromBottom));
    QVERIFY(vm.showBottomPanel() == page);

    // Another window's scrolling is never taken.
    QWidget other;
    other.resize(400, 400);
    other.show();
    WheelCounter counter;
    other.installEventFilter(&counter);
    QWheelEvent event(QPointF(200, 300), other.mapToGlobal(QPointF(200, 300)), QPoint(-60, 0), QPoint(),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&other, &event);
    QCOMPARE(counter.count, 1);
    Rig::settle();
}

void tst_SoundPanelPager::phasedSwipeAndItsMomentum()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = BottomPanel::lofi;
    PagerWindow panel(vm);
    QVERIFY(panel.wheel({ 0, 0 }, 100, Qt::ScrollBegin)); // a begin carries no movement
    panel.clock.advance(1); // resting fingers do not end a phased gesture
    QVERIFY(!panel.wheel({ -40, 0 }, 100, Qt::ScrollUpdate));
    QVERIFY(vm.showBottomPanel() == BottomPanel::murmel);
    QVERIFY(panel.wheel({ 0, 0 }, 100, Qt::ScrollEnd));
    QVERIFY(!panel.wheel({ -40, 0 }, 100, Qt::ScrollMomentum)); // coasting: taken, never moves
    QVERIFY(vm.showBottomPanel() == BottomPanel::murmel);
    QVERIFY(panel.wheel({ 0, -40 }, 100, Qt::ScrollMomentum)); // vertical coasting reaches the page
    Rig::settle();
}

void tst_SoundPanelPager::statsPageHeights()
{
    QCOMPARE(statsPageHeight(true, true, true, true), 498.0);
    QCOMPARE(statsPageHeight(false, true, true, true), 471.0);
    QCOMPARE(statsPageHeight(false, false, false, false), 112.0);
}

void tst_SoundPanelPager::statsSlotCountsActiveProjects()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = BottomPanel::stats;
    PagerWindow panel(vm);
    const double withoutChips = panel.pager->pages()[2].height;
    ProjectsModel &projects = ProjectsModel::shared();
    const auto project = projects.createProject(QStringLiteral("Writing"));
    QVERIFY(project);
    QCOMPARE(panel.pager->pages()[2].height, withoutChips + 27);
    QCOMPARE(panel.pager->height(), int(withoutChips) + 27);
    // Sideways scrolling over the chip row reaches the page.
    QVERIFY(panel.wheel({ -60, 0 }, withoutChips + 27 - 20));

    // With every project archived there is no chip row, and no chip band for the wheel.
    projects.archive(project->id);
    QCOMPARE(panel.pager->pages()[2].height, withoutChips);
    QCOMPARE(panel.pager->height(), int(withoutChips));
    QVERIFY(!panel.wheel({ -60, 0 }, withoutChips - 20));
    Rig::settle();
}

void tst_SoundPanelPager::switcherBarOpensSwitchesAndCloses()
{
    Rig rig;
    MainViewModel &vm = rig.makeViewModel();
    vm.showBottomPanel = BottomPanel::lofi;
    SoundPageSwitcherBar bar(vm);
    bar.show();
    SoundPageSwitcher &switcher = *bar.switcher();
    QCOMPARE(switcher.markOpacity(), 1.0);

    QTest::mouseClick(switcher.slotButton(0), Qt::LeftButton);
    QVERIFY(vm.showBottomPanel() == BottomPanel::none);
    QTest::mouseClick(switcher.slotButton(2), Qt::LeftButton);
    QVERIFY(vm.showBottomPanel() == BottomPanel::stats);
    QTest::mouseClick(switcher.slotButton(1), Qt::LeftButton);
    QVERIFY(vm.showBottomPanel() == BottomPanel::murmel);

    vm.showBottomPanel = BottomPanel::none;
    // The mark stays on the last open page and fades out.
    QTRY_COMPARE(switcher.markOpacity(), 0.0);
    QTRY_COMPARE(switcher.markX(), 1.0 * (SoundPageSwitcher::slotWidth + SoundPageSwitcher::spacing));
    vm.lofiTransport().isPlaying = true;
    QVERIFY(switcher.pages()[0].isSounding);
    Rig::settle();
}

QTEST_MAIN(tst_SoundPanelPager)
#include "tst_SoundPanelPager.moc"
