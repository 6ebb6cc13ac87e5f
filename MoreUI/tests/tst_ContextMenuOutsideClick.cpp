/*
 * Opens context menus on a real X server and checks what a mouse click does to them: outside it
 * closes both levels and still presses the button under it, on a submenu row it runs that row's
 * action, and a second right click moves the menu. TwoLevels brings the window, root menu and
 * submenu up before a test clicks. The clicks travel through the server and come back as ordinary
 * events, so their effects are awaited with the QTRY macros.
 */
#include "MoreUI/ContextMenu/ContextMenuCustClickCatcher.h"
#include "MoreUI/ContextMenu/ContextMenuCustController.h"
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/ContextMenu/ContextMenuCustPanel.h"
#include "MoreUI/ContextMenu/CtxMenu.h"
#include "MoreUI/ContextMenu/CtxMenuBtn.h"

#include <QPushButton>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

using namespace MoreUI;

namespace {

// A real press and release of a button (1 left, 3 right) at a screen point,
// through the X server, as a user's click arrives: past the popups' grab.
void serverClick(const QPoint &at, unsigned button = 1)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    // The pointer has to be moved first, since the faked button events carry no position of their
    // own and land wherever the pointer is. Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), 0);
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
    XFlush(display);
    XCloseDisplay(display);
}

} // namespace

// On a real X server with a window manager, where the panels are real
// popups grabbing the pointer.
class tst_ContextMenuOutsideClick : public QObject
{
    Q_OBJECT
private slots:
    void outsideClickClosesBothLevelsAndReachesItsTarget();
    void clickInTheSubmenuRunsItsRow();
    void secondRightClickReopensAtTheNewPoint();
};

namespace {

// Member order matters: the button is a child of the window and is made from its address, and the
// controller, declared after the window, is destroyed before it.
struct TwoLevels
{
    QWidget window;
    QPushButton *target = new QPushButton(QStringLiteral("Target"), &window);
    ContextMenuCustController controller;
    int targetClicks = 0, inner = 0;

    TwoLevels()
    {
        window.setGeometry(100, 100, 600, 400);
        target->setGeometry(20, 300, 120, 40);
        QObject::connect(target, &QPushButton::clicked, [this] { ++targetClicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        controller.open(
            [this] {
                return QList<QWidget *> {
                    new CtxMenuBtn(QStringLiteral("star"), { QStringLiteral("Outer") }, std::nullopt,
                        std::nullopt, true, [] {}),
                    new CtxMenu(QStringLiteral("pencil"), { QStringLiteral("More") },
                        [this] {
                            return QList<QWidget *> { new CtxMenuBtn(QStringLiteral("trash"),
                                { QStringLiteral("Inner") }, std::nullopt, std::nullopt, true,
                                [this] { ++inner; }) };
                        }),
                };
            },
            &window, window.mapToGlobal(QPoint(250, 40)));
        auto &root = *controller.activeLevelStack()[0];
        // Row 1 is More, the only row with a submenu; it must be highlighted before the call that
        // opens the highlighted row's submenu.
        root.setHighlight(root.order()[1]);
        root.openHighlightedSubmenu();
        QCOMPARE(controller.activeLevelStack().size(), size_t(2));
        // The second panel has to be on screen before a test clicks, or the server would deliver
        // the click to whatever lies there instead.
        QVERIFY(QTest::qWaitForWindowExposed(controller.activeLevelStack()[1]->panel()));
    }
};

} // namespace

void tst_ContextMenuOutsideClick::outsideClickClosesBothLevelsAndReachesItsTarget()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TwoLevels menu;
    // QPointer turns null when a panel is deleted, so the later check proves that both panels are
    // gone and not merely hidden.
    QPointer root = menu.controller.activeLevelStack()[0]->panel();
    QPointer sub = menu.controller.activeLevelStack()[1]->panel();
    serverClick(menu.target->mapToGlobal(menu.target->rect().center()));
    QTRY_VERIFY(menu.controller.activeLevelStack().empty());
    QTRY_VERIFY(!root && !sub);
    QTRY_COMPARE(menu.targetClicks, 1);
}

void tst_ContextMenuOutsideClick::clickInTheSubmenuRunsItsRow()
{
    TwoLevels menu;
    ContextMenuCustPanel *sub = menu.controller.activeLevelStack()[1]->panel();
    serverClick(sub->contentGeometry().topLeft() + QPoint(30, 14));
    QTRY_COMPARE(menu.inner, 1);
    QTRY_VERIFY(menu.controller.activeLevelStack().empty());
    QCOMPARE(menu.targetClicks, 0);
}

void tst_ContextMenuOutsideClick::secondRightClickReopensAtTheNewPoint()
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    ContextMenuCustClickCatcher *catcher = contextMenuCust(&window, ContextMenuCustTrigger::rightClick, [] {
        return QList<QWidget *> { new CtxMenuBtn(
            QStringLiteral("star"), { QStringLiteral("Rate") }, std::nullopt, std::nullopt, true, [] {}) };
    });
    const auto &stack = catcher->controller()->activeLevelStack();
    serverClick(window.mapToGlobal(QPoint(40, 40)), 3);
    QTRY_COMPARE(stack.size(), size_t(1));
    QVERIFY(QTest::qWaitForWindowExposed(stack[0]->panel()));
    QPointer first = stack[0]->panel();
    const QPoint second = window.mapToGlobal(QPoint(300, 200));
    serverClick(second, 3);
    // Size 1 alone would prove nothing here, as the stack held one level before the click too; the
    // first panel's deletion shows that the level was replaced.
    QTRY_VERIFY(!first);
    QCOMPARE(stack.size(), size_t(1));
    QCOMPARE(stack[0]->panel()->contentGeometry().topLeft(), second);
}

QTEST_MAIN(tst_ContextMenuOutsideClick)
#include "tst_ContextMenuOutsideClick.moc"
