/*
 * Checks a widget that lies over its parent, follows its size and takes the mouse in place of what
 * is below. A left click released on it becomes a tapped signal, while a context menu event asks
 * the menu provider for a menu to show.
 */
#include "LoFiPlayerKit/Player/LockShieldView.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace LoFiPlayerKit;

class tst_LockShieldView : public QObject
{
    Q_OBJECT
private slots:
    void coversItsParent();
    void leftClickTapsSecondaryClickShowsTheMenu();
};

void tst_LockShieldView::coversItsParent()
{
    QWidget host;
    host.resize(320, 180);
    // Made before the shield, so it is lower in the stacking order. childAt() further down must
    // find the shield and not this widget.
    auto *below = new QWidget(&host);
    below->setGeometry(host.rect());
    LockShieldView shield(&host);
    QCOMPARE(shield.geometry(), host.rect());
    host.resize(200, 100); // a hidden widget hears of its new size when shown
    host.show();
    QCOMPARE(shield.geometry(), QRect(0, 0, 200, 100));
    host.resize(260, 120);
    QCOMPARE(shield.geometry(), QRect(0, 0, 260, 120));
    QCOMPARE(host.childAt(100, 50), &shield);
    QVERIFY(!shield.autoFillBackground());
}

void tst_LockShieldView::leftClickTapsSecondaryClickShowsTheMenu()
{
    QWidget host;
    host.resize(320, 180);
    LockShieldView shield(&host);
    host.show();
    QSignalSpy taps(&shield, &LockShieldView::tapped);

    QTest::mouseClick(&shield, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(taps.size(), 1);
    QTest::mouseClick(&shield, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(taps.size(), 1);
    // Pressed on the shield, released outside it: no tap.
    QTest::mousePress(&shield, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&shield, Qt::LeftButton, {}, QPoint(400, 10));
    QCOMPARE(taps.size(), 1);

    QCOMPARE(shield.menuForClick(), nullptr);
    QContextMenuEvent withoutMenu(QContextMenuEvent::Mouse, QPoint(5, 5), shield.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&shield, &withoutMenu); // shows nothing, and does not crash

    QMenu menu;
    menu.addAction(QStringLiteral("Copy link"));
    // Counts the provider's calls: one context event has to ask exactly once.
    int asked = 0;
    shield.setMenuProvider([&] {
        ++asked;
        return &menu;
    });
    QContextMenuEvent secondary(QContextMenuEvent::Mouse, QPoint(5, 5), shield.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&shield, &secondary);
    QCOMPARE(asked, 1);
    // Waits with the event loop running, so the menu may also open after sendEvent has returned.
    QTRY_VERIFY(menu.isVisible());
    menu.close();
}

QTEST_MAIN(tst_LockShieldView)
#include "tst_LockShieldView.moc"
