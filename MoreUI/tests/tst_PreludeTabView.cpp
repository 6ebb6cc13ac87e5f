/*
 * Drives a three-page prelude through its controller, its dots and its paging controller, and
 * checks that all three agree on where it stands. Behind the last page lies a finish page that the
 * paging controller counts as index 3, while the prelude's controller and the dots stay at 2. A
 * controller follows its view only once that view is shown, so the fixture shows the view before a
 * test uses it. Animations are switched off there.
 */
#include "MoreUI/Paging/PagingViewController.h"
#include "MoreUI/Painting/AnimationSwitch.h"
#include "MoreUI/Prelude/PreludeNavigation.h"
#include "MoreUI/Prelude/PreludePage.h"
#include "MoreUI/Prelude/PreludePageIndicator.h"
#include "MoreUI/Prelude/PreludeTabView.h"
#include "MoreUI/Prelude/PreludeTabViewController.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace MoreUI;

namespace {

// Three pages; the middle one is wrapped in a page that may say no.
struct Prelude
{
    // Only the middle page can refuse; the plain labels around it are passed in unwrapped. The
    // callback counts arrivals at the finish page, so a test can tell one finish from two.
    explicit Prelude(bool middleMayProceed = true)
        : controller([this] { ++finishes; })
    {
        middle = new PreludePage(middleMayProceed, new QLabel(QStringLiteral("choose")));
        view = std::make_unique<PreludeTabView>(&controller,
            std::vector<QWidget *> {
                new QLabel(QStringLiteral("hello")), middle, new QLabel(QStringLiteral("done")) });
        setAnimationsDisabled(view.get());
        view->resize(320, 240);
        view->show();
    }

    // Clicks the middle of a dot as a user would, then runs the event loop once, so that a page
    // change wrongly let through would show before the caller's next check.
    void clickDot(int index)
    {
        PreludePageIndicator *dots = view->indicator();
        QTest::mouseClick(dots, Qt::LeftButton, {}, dots->dotRect(index).center().toPoint());
        QCoreApplication::processEvents();
    }

    int finishes = 0;
    // Declared before the view, and so destroyed after it: the view holds this controller's
    // address.
    PreludeTabViewController controller;
    PreludePage *middle;
    std::unique_ptr<PreludeTabView> view;
};

} // namespace

class tst_PreludeTabView : public QObject
{
    Q_OBJECT
private slots:
    void walksThroughAndFinishesOnce();
    void aPageThatSaysNoBlocksGoingOnUntilItSaysYes();
    void unattachedControllerAnswersDefaults();
    void withoutPagesOnlyTheFinishPage();
    void everyControllerHearsEveryPageChange();
};

void tst_PreludeTabView::walksThroughAndFinishesOnce()
{
    Prelude prelude;
    QVERIFY(prelude.controller.isFirstPage());
    prelude.controller.next();
    QCOMPARE(prelude.controller.currentIndex(), 1);
    QCOMPARE(prelude.view->indicator()->currentIndex(), 1);
    prelude.clickDot(2);
    QTRY_COMPARE(prelude.controller.currentIndex(), 2);
    QVERIFY(prelude.controller.isLastPage());
    // From the last page this moves on to the finish page and runs the callback, yet the
    // controller still reports page 2. That is why previous() below changes the paging index but
    // not the controller's.
    prelude.controller.next();
    QCOMPARE(prelude.finishes, 1);
    QCOMPARE(prelude.controller.currentIndex(), 2);
    QCOMPARE(prelude.view->indicator()->currentIndex(), 2);
    QCOMPARE(prelude.view->pagingController()->selectedIndex(), 3); // resting on the finish page
    prelude.controller.next(); // nothing lies behind the finish page
    QCOMPARE(prelude.finishes, 1);
    prelude.controller.previous();
    QCOMPARE(prelude.controller.currentIndex(), 2);
}

void tst_PreludeTabView::aPageThatSaysNoBlocksGoingOnUntilItSaysYes()
{
    Prelude prelude(false);
    prelude.controller.next(); // the first page is not wrapped and never blocks
    QCOMPARE(prelude.controller.currentIndex(), 1);
    QVERIFY(!prelude.controller.canProceed());

    // Each way forward is tried in turn, and one refusal must hold against them all: the
    // controller's own step, a jump, a dot and the paging controller underneath.
    prelude.controller.next();
    prelude.controller.go(2);
    prelude.clickDot(2);
    prelude.view->pagingController()->navigateForward(); // a swipe that got through
    QCoreApplication::processEvents();
    QCOMPARE(prelude.controller.currentIndex(), 1);
    QCOMPARE(prelude.view->pagingController()->selectedIndex(), 1);

    // Going back is not blocked by a page that says no, and neither is returning to that page,
    // since the page being left decides.
    prelude.controller.previous();
    QCOMPARE(prelude.controller.currentIndex(), 0);
    prelude.controller.go(1);
    QTRY_COMPARE(prelude.controller.currentIndex(), 1);

    prelude.middle->setCanProceed(true);
    QVERIFY(prelude.controller.canProceed());
    prelude.clickDot(2);
    QTRY_COMPARE(prelude.controller.currentIndex(), 2);
}

void tst_PreludeTabView::unattachedControllerAnswersDefaults()
{
    // With no view there is nothing to page through: the position is 0, it counts as both first
    // and last page, and the three calls below must simply do nothing.
    PreludeTabViewController controller;
    QCOMPARE(controller.currentIndex(), 0);
    QVERIFY(controller.isFirstPage());
    QVERIFY(controller.isLastPage());
    QVERIFY(controller.canProceed());
    controller.next();
    controller.previous();
    controller.go(1);

    // Handed to a view that has not come on screen yet, it still answers alone.
    PreludeTabView view(&controller, { new QLabel, new QLabel });
    setAnimationsDisabled(&view);
    // The view's own navigation already works before show(). The controller catches up with page 1
    // when the view is shown, not when it is constructed.
    view.navigation()->next();
    QCOMPARE(view.navigation()->currentIndex(), 1);
    QCOMPARE(controller.currentIndex(), 0);
    view.show();
    QCOMPARE(controller.currentIndex(), 1);
}

void tst_PreludeTabView::withoutPagesOnlyTheFinishPage()
{
    PreludeTabViewController controller;
    PreludeTabView view(&controller, {});
    view.show();
    QCOMPARE(view.indicator()->pageCount(), 0);
    QCOMPARE(view.indicator()->sizeHint().width(), 0);
    QCOMPARE(view.pagingController()->identifiers(), QStringList { PagingViewController::finishID });
    // Unlike an unattached controller, one attached to an empty prelude is not on its last page,
    // though it is on its first.
    QVERIFY(!controller.isLastPage());
    QVERIFY(controller.isFirstPage());
}

void tst_PreludeTabView::everyControllerHearsEveryPageChange()
{
    Prelude first;
    Prelude second;
    // Lets notices left over from showing both views go out before the spies listen; otherwise
    // they could pass for the page change made below.
    QCoreApplication::processEvents();
    QSignalSpy firstHeard(&first.controller, &PreludeTabViewController::objectWillChange);
    QSignalSpy secondHeard(&second.controller, &PreludeTabViewController::objectWillChange);
    first.controller.next();
    QTRY_VERIFY(firstHeard.count() >= 1);
    QTRY_VERIFY(secondHeard.count() >= 1);
    QCOMPARE(second.controller.currentIndex(), 0);
}

QTEST_MAIN(tst_PreludeTabView)
#include "tst_PreludeTabView.moc"
