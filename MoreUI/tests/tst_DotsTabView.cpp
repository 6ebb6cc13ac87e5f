/*
 * Drives a paged view with arrows, dots and a swipe, and checks that the published tab, the page
 * shown, the disc on the bar and the finishing action agree. Fixture ties the tab to the view and
 * hands it a manual clock, so slides stand still until a test advances time. The tab decides which
 * page is shown, by its place in allCases, and the view writes its moves back to it. Page labels
 * carry their own index, which lets a test tell which page is up.
 */
#include "MoreUI/Controls/DotsTabView.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QWindow>

using namespace MoreUI;

namespace {

enum class Step { welcome, sounds, stats, done };

// The order gives each step its page index, welcome 0 to done 3; the argument only serves to
// select the overload.
std::vector<Step> allCases(Step)
{
    return { Step::welcome, Step::sounds, Step::stats, Step::done };
}

std::vector<QWidget *> pages(int count)
{
    std::vector<QWidget *> out;
    for (int i = 0; i < count; ++i)
        out.push_back(new QLabel(QString::number(i)));
    return out;
}

// The cast holds because pages() makes nothing but labels; with no page the result is a null text.
QString shown(const DotsTabViewBase &view)
{
    return view.shownPage() ? static_cast<QLabel *>(view.shownPage())->text() : QString();
}

// A paged view of `pageCount` pages over the four steps, at 300 x 200.
struct Fixture
{
    explicit Fixture(int pageCount, bool finishing = true, Step start = Step::welcome)
        : tab(nullptr, start)
        , view(tab, finishing ? std::function<void()>([this] { ++finishes; }) : std::function<void()>(),
              pages(pageCount), nullptr, clock)
    {
        view.resize(300, 200);
        view.show();
    }
    void clickBar(QPointF at) { QTest::mouseClick(view.bar(), Qt::LeftButton, {}, at.toPoint()); }

    // The clock and the tab come before the view because members are made in this order and
    // destroyed in reverse, and the view's constructor takes both.
    ManualAnimationClock clock;
    Vodoziriru::Published<Step> tab;
    int finishes = 0;
    DotsTabView<Step> view;
};

} // namespace

class tst_DotsTabView : public QObject
{
    Q_OBJECT
private slots:
    void arrowsMoveAndTheLastNextFinishes();
    void previousOnTheFirstPageOnlyTurnsTheDirection();
    void dotsSwapAtOnceAndTheDiscSlides();
    void tabOutsideTheCasesShowsTheFirstPage();
    void morePagesOrMoreCases();
    void noPagesLeaveEverythingInert();
    void pageSlidesInFromTheSideOfTheMove();
    void horizontalSwipesMove();
};

void tst_DotsTabView::arrowsMoveAndTheLastNextFinishes()
{
    Fixture f(4);
    QCOMPARE(f.view.bar()->dotCount(), 4);
    f.clickBar(f.view.bar()->nextArrowRect().center());
    QVERIFY(f.tab.get() == Step::sounds);
    f.view.next();
    f.view.next();
    QVERIFY(f.tab.get() == Step::done);
    QCOMPARE(f.finishes, 0);
    // Already on the last page, next runs the finishing action and leaves the tab alone; merely
    // arriving there ran nothing.
    f.clickBar(f.view.bar()->nextArrowRect().center());
    QCOMPARE(f.finishes, 1);
    QVERIFY(f.tab.get() == Step::done);
    f.clickBar(f.view.bar()->previousArrowRect().center());
    QVERIFY(f.tab.get() == Step::stats);
    QVERIFY(!f.view.animationRight());
}

void tst_DotsTabView::previousOnTheFirstPageOnlyTurnsTheDirection()
{
    Fixture f(4, false, Step::done);
    f.view.next(); // the last page without a finishing action
    QVERIFY(f.tab.get() == Step::done);
    // The tab cannot move, yet the direction still turns to the right.
    QVERIFY(f.view.animationRight());
    f.tab = Step::welcome;
    f.view.previous();
    QVERIFY(f.tab.get() == Step::welcome);
    QVERIFY(!f.view.animationRight());
    f.view.select(2); // a dot keeps the direction
    QVERIFY(!f.view.animationRight());
}

void tst_DotsTabView::dotsSwapAtOnceAndTheDiscSlides()
{
    Fixture f(4);
    const QRectF first = f.view.bar()->discRect();
    QCOMPARE(first, f.view.bar()->dotRect(0));
    f.clickBar(f.view.bar()->dotRect(3).center());
    QVERIFY(f.tab.get() == Step::done);
    QCOMPARE(shown(f.view), QStringLiteral("3"));
    QCOMPARE(f.view.shownPage()->geometry(), f.view.pageArea()->rect()); // in place at once
    QCOMPARE(f.view.bar()->discRect(), first); // the disc starts its slide
    // The slide is over by 0.1 in all: after this step the disc has left the first dot, and after
    // the second it rests on dot 3.
    f.clock.advance(0.05);
    QVERIFY(f.view.bar()->discRect().center().x() > first.center().x());
    f.clock.advance(0.05);
    QCOMPARE(f.view.bar()->discRect(), f.view.bar()->dotRect(3));
}

void tst_DotsTabView::tabOutsideTheCasesShowsTheFirstPage()
{
    Fixture f(4, true, Step(99));
    QCOMPARE(f.view.currentIndex(), 0);
    QCOMPARE(shown(f.view), QStringLiteral("0"));
    QCOMPARE(f.view.bar()->discRect(), f.view.bar()->dotRect(0));
    // An unknown tab counts as index 0, so next goes to index 1, sounds.
    f.view.next();
    QVERIFY(f.tab.get() == Step::sounds);
}

void tst_DotsTabView::morePagesOrMoreCases()
{
    Fixture fewerPages(2, true, Step::stats); // four cases, two pages
    QCOMPARE(fewerPages.view.pageCount(), 2);
    QCOMPARE(fewerPages.view.bar()->dotCount(), 2);
    QCOMPARE(shown(fewerPages.view), QStringLiteral("1")); // the last page
    const QRectF disc = fewerPages.view.bar()->discRect();
    // stats has index 2, past both pages: the last page is shown, but no dot stands for index 2,
    // so the disc is on neither.
    QVERIFY(disc != fewerPages.view.bar()->dotRect(0) && disc != fewerPages.view.bar()->dotRect(1));
    // Index 2 counts as the end for two pages, so next finishes instead of moving.
    fewerPages.view.next();
    QCOMPARE(fewerPages.finishes, 1);

    Fixture morePages(6);
    QCOMPARE(morePages.view.pageCount(), 4);
    QCOMPARE(morePages.view.bar()->dotCount(), 4);
    // Only four pages have a case, so index 5 is out of range and ignored.
    morePages.view.select(5);
    QVERIFY(morePages.tab.get() == Step::welcome);
}

void tst_DotsTabView::noPagesLeaveEverythingInert()
{
    Fixture f(0);
    QCOMPARE(f.view.pageCount(), 0);
    QVERIFY(!f.view.shownPage());
    QCOMPARE(f.view.bar()->dotCount(), 0);
    f.clickBar(f.view.bar()->nextArrowRect().center());
    f.clickBar(f.view.bar()->previousArrowRect().center());
    f.view.select(0);
    QCOMPARE(f.finishes, 0);
    QVERIFY(f.tab.get() == Step::welcome);
}

void tst_DotsTabView::pageSlidesInFromTheSideOfTheMove()
{
    Fixture f(4);
    const int width = f.view.pageArea()->width();
    f.view.next();
    QCOMPARE(shown(f.view), QStringLiteral("1"));
    QCOMPARE(f.view.shownPage()->x(), width); // comes in from the right
    f.clock.advance(2);
    QTRY_COMPARE(f.view.shownPage()->x(), 0); // at the next frame
    f.view.previous();
    QCOMPARE(f.view.shownPage()->x(), -width); // from the left
    f.clock.advance(2);
    QTRY_COMPARE(f.view.shownPage()->x(), 0);
}

void tst_DotsTabView::horizontalSwipesMove()
{
    Fixture f(4);
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    f.clock.advance(1); // swipes count from a moment after the view is made
    const QPoint over = f.view.pageArea()->geometry().center();
    // Fingers moving left scroll content to the right: a swipe to the right.
    QWheelEvent swipe(over, f.view.mapToGlobal(over), QPoint(-40, 0), QPoint(), Qt::NoButton, Qt::NoModifier,
        Qt::ScrollBegin, false);
    // Sent to the window and not to the page area, so it takes the window's own way to the widget
    // under the pointer.
    QApplication::sendEvent(f.view.windowHandle(), &swipe);
    QVERIFY(f.tab.get() == Step::sounds);
}

QTEST_MAIN(tst_DotsTabView)
#include "tst_DotsTabView.moc"
