/*
 * Exercises a pager whose pages are followed by an extra finish page, so with n pages the finish
 * page has index n. Paging holds a controller with recording callbacks, and the table-driven test
 * replays text steps on it, then compares the selected index, the last committed index and the
 * callbacks received. The selected index can stand on the finish page, but the committed one stays
 * on the last real page. The other tests cover which wheel events a veto swallows, what update()
 * keeps, and how unknown identifiers are handled.
 */
#include "MoreUI/Paging/PagingViewController.h"
#include "MoreUI/Painting/AnimationSwitch.h"

#include <QLabel>
#include <QTest>

using namespace MoreUI;

namespace {

// Builds pages whose label text carries prefix and index, such as "page0" and "page1", so a test
// can tell which set of contents a page shows.
std::vector<PageItem> labelPages(int count, const QString &prefix = QStringLiteral("page"))
{
    std::vector<PageItem> pages;
    for (int i = 0; i < count; ++i)
        pages.push_back({ new QLabel(prefix + QString::number(i)) });
    return pages;
}

// Looks the label up inside the page's widget. A page without one, such as the finish page, gives
// an empty string.
QString pageText(PagingViewController &controller, int index)
{
    auto *label = controller.viewControllerForIdentifier(QString::number(index))->findChild<QLabel *>();
    return label ? label->text() : QString();
}

// A controller of `count` pages with the callbacks recorded; `allowed` gives
// canProceed for each page (empty: no veto function at all).
struct Paging
{
    Paging(int count, QList<bool> allowed)
    {
        // With animations on, the indices could still be changing when a test compares them.
        setAnimationsDisabled(&controller);
        controller.resize(300, 200);
        controller.onTransition = [this](int index) { transitions << index; };
        controller.onFinish = [this] { ++finishes; };
        // Pages beyond the end of the list count as allowed. With an empty list canProceed stays
        // unset, so the case of no veto function is tested too.
        if (!allowed.isEmpty())
            controller.canProceed = [allowed](int index) { return allowed.value(index, true); };
        // Comes after the callbacks are set, so any transition or finish reported while the pages
        // are loaded would show up in the records.
        controller.update(labelPages(count));
    }

    PagingViewController controller;
    QList<int> transitions;
    int finishes = 0;
};

// Counts the wheel events that reach a view past the application's filters.
struct WheelCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds one for a wheel event and zero for other types. Returning false lets the event go
        // on to the widget. Qt runs the application's filters before those of the receiving
        // object, so an event swallowed there is not counted.
        count += event->type() == QEvent::Wheel;
        return false;
    }
};

// Sends one phase-less wheel event straight to the target, with only an angle delta. A negative
// horizontal value scrolls forward, a positive one backward.
void sendWheel(QWidget *target, QPoint local, int horizontal)
{
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(horizontal, 0), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

class tst_PagingViewController : public QObject
{
    Q_OBJECT
private slots:
    void movesAndVetoes_data();
    void movesAndVetoes();
    void vetoSwallowsOnlyForwardScrollsOverTheView_data();
    void vetoSwallowsOnlyForwardScrollsOverTheView();
    void sameCountReplacesContentsOtherCountStartsOver();
    void strangeIdentifiersGetTheFinishPage();
};

// Steps are "fwd", "back" or "go N", run in order on a fresh controller. "selected" is where the
// pager stands and "committed" the last real page it settled on. "transitions" lists the committed
// indices reported, and "finishes" counts arrivals at the finish page.
void tst_PagingViewController::movesAndVetoes_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<bool>>("allowed");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("committed");
    QTest::addColumn<QList<int>>("transitions");
    QTest::addColumn<int>("finishes");

    const QList<bool> free;
    // Without pages the finish page has index 0 and is selected at once, but onFinish is not
    // called for it.
    QTest::newRow("no pages: the finish page from the start")
        << 0 << free << QStringList() << 0 << 0 << QList<int>() << 0;
    QTest::newRow("no pages: go nowhere")
        << 0 << free << QStringList { "go 0" } << 0 << 0 << QList<int>() << 0;
    // The first step commits page 1. The second reaches index 2, the finish page, which calls
    // onFinish instead of onTransition and leaves the committed index at 1.
    QTest::newRow("swipes through to the finish page")
        << 2 << free << QStringList { "fwd", "fwd" } << 2 << 1 << QList<int> { 1 } << 1;
    // The committed index was 1 all along, yet returning to page 1 reports it a second time.
    QTest::newRow("back from the finish page commits the last page again")
        << 2 << free << QStringList { "fwd", "fwd", "back" } << 1 << 1 << QList<int> { 1, 1 } << 1;
    // With three pages, go() accepts 0 to 2. Index 3 is the finish page, which only navigation
    // forward reaches.
    QTest::newRow("go out of range, to the finish page or below zero")
        << 3 << free << QStringList { "go 3", "go -1", "go 9" } << 0 << 0 << QList<int>() << 0;
    QTest::newRow("go forward and back")
        << 3 << free << QStringList { "go 2", "go 0" } << 0 << 0 << QList<int> { 2, 0 } << 0;
    QTest::newRow("veto refuses going forward in code")
        << 3 << QList<bool> { false, true, true } << QStringList { "go 2" } << 0 << 0 << QList<int>() << 0;
    // Page 1 forbids proceeding, but the move from 1 to 0 goes back, so it is not held up.
    QTest::newRow("veto never stops going back")
        << 3 << QList<bool> { true, false, true } << QStringList { "go 1", "go 0" } << 0 << 0
        << QList<int> { 1, 0 } << 0;
    QTest::newRow("a forward swipe past the veto snaps back")
        << 3 << QList<bool> { false, true, true } << QStringList { "fwd" } << 0 << 0 << QList<int>() << 0;
    // Going from page 0 to page 2 asks only page 0, which allows it. The veto of page 1, which is
    // jumped over, is not consulted.
    QTest::newRow("a jump is checked against the committed page only")
        << 3 << QList<bool> { true, false, true } << QStringList { "go 2" } << 2 << 2 << QList<int> { 2 }
        << 0;
    // The second "fwd" is refused by page 1, so onFinish is not called.
    QTest::newRow("the last page's veto keeps the finish page away")
        << 2 << QList<bool> { true, false } << QStringList { "fwd", "fwd" } << 1 << 1 << QList<int> { 1 }
        << 0;
}

// Replays one row's steps. The number of a "go" step starts at the fourth character, so "go -1"
// gives -1. Results are compared once, after the last step.
void tst_PagingViewController::movesAndVetoes()
{
    QFETCH(int, pages);
    QFETCH(QList<bool>, allowed);
    QFETCH(QStringList, steps);
    Paging paging(pages, allowed);
    QCOMPARE(paging.controller.identifiers().size(), pages + 1);
    QCOMPARE(paging.controller.identifiers().back(), PagingViewController::finishID);
    for (const QString &step : steps) {
        if (step == u"fwd")
            paging.controller.navigateForward();
        else if (step == u"back")
            paging.controller.navigateBack();
        else
            paging.controller.go(step.mid(3).toInt());
        QCoreApplication::processEvents(); // the queued commit of go()
    }
    QTEST(paging.controller.selectedIndex(), "selected");
    QTEST(paging.controller.lastCommittedIndex(), "committed");
    QTEST(paging.transitions, "transitions");
    QTEST(paging.finishes, "finishes");
}

// "reaches" tells whether the event gets past the application's filters to the widget it was sent
// to. Only one row expects false: a forward scroll over the view while the veto holds. The others
// each change one condition, which must be enough to let the event through.
void tst_PagingViewController::vetoSwallowsOnlyForwardScrollsOverTheView_data()
{
    QTest::addColumn<bool>("vetoed");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<bool>("outside");
    QTest::addColumn<bool>("otherWindow");
    QTest::addColumn<bool>("reaches");
    QTest::newRow("forward over the view, vetoed") << true << -120 << false << false << false;
    QTest::newRow("backward over the view, vetoed") << true << 120 << false << false << true;
    QTest::newRow("vertical only, vetoed") << true << 0 << false << false << true;
    QTest::newRow("forward outside the view") << true << -120 << true << false << true;
    QTest::newRow("forward in another window") << true << -120 << false << true << true;
    QTest::newRow("forward, allowed") << false << -120 << false << false << true;
}

void tst_PagingViewController::vetoSwallowsOnlyForwardScrollsOverTheView()
{
    QFETCH(bool, vetoed);
    QFETCH(int, horizontal);
    QFETCH(bool, outside);
    QFETCH(bool, otherWindow);
    QWidget window;
    window.resize(500, 300);
    auto *controller = new PagingViewController(&window);
    controller->setGeometry(0, 0, 300, 200);
    controller->canProceed = [vetoed](int) { return !vetoed; };
    controller->update(labelPages(2));
    auto *beside = new QWidget(&window);
    // Starts at x 320, clear of the controller, which ends at 300, but lies in the same window.
    beside->setGeometry(320, 0, 100, 100);
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    QWidget *target = otherWindow ? &elsewhere
        : outside                 ? beside
                                  : controller->viewControllerForIdentifier("0");
    WheelCounter counter;
    target->installEventFilter(&counter);
    sendWheel(target, QPoint(10, 10), horizontal);
    QTEST(counter.count == 1, "reaches");
    // The selection stays at 0 even in the rows where the event arrives. The test is about
    // delivery, not about turning pages.
    QCOMPARE(controller->selectedIndex(), 0);
}

// An update with as many pages as before keeps the position and swaps the contents, also of pages
// not on screen. Another count returns to page 0 and renews the identifiers.
void tst_PagingViewController::sameCountReplacesContentsOtherCountStartsOver()
{
    Paging paging(3, {});
    paging.controller.go(2);
    // go() commits through the event loop, so the test waits before it replaces the pages.
    QTRY_COMPARE(paging.controller.lastCommittedIndex(), 2);
    paging.controller.update(labelPages(3, QStringLiteral("new")));
    QCOMPARE(paging.controller.selectedIndex(), 2);
    QCOMPARE(pageText(paging.controller, 0), QStringLiteral("new0"));
    QCOMPARE(pageText(paging.controller, 2), QStringLiteral("new2"));
    // The fixture does not show the controller, so the page's visibility is compared with its
    // parent's instead of with true.
    QCOMPARE(paging.controller.viewControllerForIdentifier("2")->isVisible(), paging.controller.isVisible());

    // Removes the record of go(2), so the check for an empty list at the end proves that starting
    // over reports no transition.
    paging.transitions.clear();
    paging.controller.update(labelPages(4, QStringLiteral("four")));
    QCOMPARE(paging.controller.selectedIndex(), 0);
    QCOMPARE(paging.controller.lastCommittedIndex(), 0);
    QCOMPARE(
        paging.controller.identifiers(), QStringList({ "0", "1", "2", "3", PagingViewController::finishID }));
    QCOMPARE(pageText(paging.controller, 3), QStringLiteral("four3"));
    QVERIFY(paging.transitions.isEmpty());
}

// An unknown identifier gives an empty page of the controller's size, not a null pointer, so
// callers can use the result directly. An identifier must be a string: the number 7 maps to the
// finish page, while the string "0" is kept.
void tst_PagingViewController::strangeIdentifiersGetTheFinishPage()
{
    Paging paging(1, {});
    QCOMPARE(paging.controller.identifierFor(QVariant(7)), PagingViewController::finishID);
    QCOMPARE(paging.controller.identifierFor(QVariant(QStringLiteral("0"))), QStringLiteral("0"));
    QWidget *unknown = paging.controller.viewControllerForIdentifier(QStringLiteral("42"));
    QVERIFY(unknown->findChildren<QWidget *>().isEmpty());
    QCOMPARE(unknown->size(), paging.controller.size());
    QVERIFY(paging.controller.viewControllerForIdentifier(PagingViewController::finishID)
                ->findChildren<QWidget *>()
                .isEmpty());
}

QTEST_MAIN(tst_PagingViewController)
#include "tst_PagingViewController.moc"
