/*
 * Checks a panel that slides over a view when a published flag turns true and back out when it
 * turns false. Fixture builds the view, a button in its middle and the sidebar on a manual clock.
 * Clicks on the button's spot show who receives the mouse: the view while the panel is hidden or
 * has no backdrop, the backdrop otherwise.
 */
#include "MoreUI/Helpers/Sidebar.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace MoreUI;

namespace {

class Owner final : public Vodoziriru::ObservableObject
{
};

// A 400 x 300 view with a button at its middle, and a 120-wide panel.
struct Fixture
{
    // Members are destroyed in reverse order, so the view and its children go before the flag, its
    // owner and the clock.
    ManualAnimationClock clock;
    Owner owner;
    Vodoziriru::Published<bool> shown { &owner, false };
    QWidget view;
    QPushButton *button = new QPushButton(QStringLiteral("Go"), &view);
    QWidget *content = new QWidget;
    Sidebar *bar;

    Fixture(SidebarSide side, bool dismissOnTap)
    {
        view.resize(400, 300);
        button->setGeometry(180, 140, 60, 30);
        content->setFixedWidth(120);
        bar = new Sidebar(&view, shown, side, QColor(0, 0, 0, 128), dismissOnTap, content, clock);
        view.show();
    }

    // Sends the click to the window and not to a widget, so Qt picks the receiver by what lies on
    // top. The view must have been shown, or there is no window handle.
    void click(QPoint at) { QTest::mouseClick(view.windowHandle(), Qt::LeftButton, {}, at); }
};

} // namespace

class tst_Sidebar : public QObject
{
    Q_OBJECT
private slots:
    void slidesInFromItsSide_data();
    void slidesInFromItsSide();
    void aTapOnTheBackdropCloses();
    void withoutBackdropTheViewKeepsItsClicks();
};

void tst_Sidebar::slidesInFromItsSide_data()
{
    QTest::addColumn<SidebarSide>("side");
    QTest::addColumn<int>("hiddenX");
    QTest::addColumn<int>("shownX");
    QTest::newRow("left") << SidebarSide::left << -120 << 0;
    // Hidden, the panel starts at the view's right edge, 400; shown, it ends there, at 400 - 120 =
    // 280.
    QTest::newRow("right") << SidebarSide::right << 400 << 280;
}

void tst_Sidebar::slidesInFromItsSide()
{
    QFETCH(SidebarSide, side);
    QFETCH(int, hiddenX);
    QFETCH(int, shownX);
    Fixture f(side, true);
    QVERIFY(!f.content->isVisible());
    QVERIFY(!f.bar->backdrop()->isVisible());
    QSignalSpy clicked(f.button, &QPushButton::clicked);
    f.click(QPoint(200, 150));
    QCOMPARE(clicked.size(), 1); // hidden: the view has every click

    f.shown = true;
    QVERIFY(f.content->isVisible());
    // Visible at once, but still outside the view until the clock moves.
    QCOMPARE(f.content->geometry(), QRect(hiddenX, 0, 120, 300));
    f.clock.advance(Sidebar::slideSeconds / 2);
    // Half way is -60 from the left and 340 from the right.
    QTRY_COMPARE(f.content->x(), (hiddenX + shownX) / 2);
    f.clock.advance(Sidebar::slideSeconds / 2);
    QTRY_COMPARE(f.content->geometry(), QRect(shownX, 0, 120, 300));
    f.view.resize(500, 200); // it follows the view
    QCOMPARE(f.content->height(), 200);
}

void tst_Sidebar::aTapOnTheBackdropCloses()
{
    Fixture f(SidebarSide::left, true);
    f.shown = true;
    f.clock.advance(Sidebar::slideSeconds);
    QTRY_COMPARE(f.content->x(), 0);
    QSignalSpy clicked(f.button, &QPushButton::clicked);
    f.click(QPoint(200, 150)); // on the backdrop, over the button
    QCOMPARE(clicked.size(), 0);
    // The sidebar itself writes the flag, so the caller's state follows the tap.
    QCOMPARE(f.shown.get(), false);
    QVERIFY(f.content->isVisible()); // sliding out
    f.clock.advance(Sidebar::slideSeconds);
    QTRY_VERIFY(!f.content->isVisible());
    QVERIFY(!f.bar->backdrop()->isVisible());
}

void tst_Sidebar::withoutBackdropTheViewKeepsItsClicks()
{
    Fixture f(SidebarSide::right, false);
    // Without dismissing on tap there is no backdrop at all, not a hidden one.
    QVERIFY(!f.bar->backdrop());
    f.shown = true;
    f.clock.advance(Sidebar::slideSeconds);
    QTRY_COMPARE(f.content->x(), 280);
    QSignalSpy clicked(f.button, &QPushButton::clicked);
    f.click(QPoint(200, 150));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(f.shown.get(), true); // only the caller closes it
}

QTEST_MAIN(tst_Sidebar)
#include "tst_Sidebar.moc"
