/*
 * Attaches a context menu to a view with contextMenuCust() and clicks a button that lies inside
 * that view. The catcher has to see presses meant for the view's children: a press with the
 * trigger's button opens the menu and is kept from the control, and another button reaches the
 * control as if no menu were there. The table of cases pairs each trigger with both mouse buttons.
 * A last test sends a press to a view that was never shown.
 */
#include "MoreUI/ContextMenu/ContextMenuCustClickCatcher.h"
#include "MoreUI/ContextMenu/ContextMenuCustController.h"
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/ContextMenu/ContextMenuCustPanel.h"
#include "MoreUI/ContextMenu/CtxMenuBtn.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace MoreUI;

namespace {

// Counts the presses that reach it, by button.
class PressCounter final : public QPushButton
{
public:
    using QPushButton::QPushButton;
    int left = 0, right = 0;

protected:
    // Counts first and then lets QPushButton handle the press, without which clicked() would not
    // be emitted and the test could not see a whole click pass through.
    void mousePressEvent(QMouseEvent *event) override
    {
        (event->button() == Qt::RightButton ? right : left)++;
        QPushButton::mousePressEvent(event);
    }
};

ContextMenuCustContent oneRow()
{
    // A builder that makes a new row with an empty action for each call; these tests care whether
    // a menu opens, not what it runs.
    return [] {
        return QList<QWidget *> { new CtxMenuBtn(
            QStringLiteral("star"), { QStringLiteral("Rate") }, std::nullopt, std::nullopt, true, [] {}) };
    };
}

} // namespace

class tst_ContextMenuCustClickCatcher : public QObject
{
    Q_OBJECT
private slots:
    void triggerButtonOpensTheRestPassesThrough_data();
    void triggerButtonOpensTheRestPassesThrough();
    void viewNotShownOpensNothing();
};

void tst_ContextMenuCustClickCatcher::triggerButtonOpensTheRestPassesThrough_data()
{
    QTest::addColumn<ContextMenuCustTrigger>("trigger");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    using T = ContextMenuCustTrigger;
    QTest::newRow("right: right opens") << T::rightClick << int(Qt::RightButton) << true;
    QTest::newRow("right: left passes") << T::rightClick << int(Qt::LeftButton) << false;
    QTest::newRow("left: left opens") << T::leftClick << int(Qt::LeftButton) << true;
    QTest::newRow("left: right passes") << T::leftClick << int(Qt::RightButton) << false;
    QTest::newRow("either: left opens") << T::leftOrRightClick << int(Qt::LeftButton) << true;
    QTest::newRow("either: right opens") << T::leftOrRightClick << int(Qt::RightButton) << true;
}

void tst_ContextMenuCustClickCatcher::triggerButtonOpensTheRestPassesThrough()
{
    QFETCH(ContextMenuCustTrigger, trigger);
    QFETCH(int, button);
    QFETCH(bool, opens);
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    auto *view = new QWidget(&window);
    view->setGeometry(20, 20, 200, 120);
    auto *beneath = new PressCounter(QStringLiteral("Go"), view); // a control inside the view
    beneath->setGeometry(10, 10, 100, 30);
    int clicked = 0;
    connect(beneath, &QPushButton::clicked, [&] { ++clicked; });
    // Shown before the click, because a view that is not visible opens no menu.
    window.show();
    ContextMenuCustClickCatcher *catcher = contextMenuCust(view, trigger, oneRow());

    const QPoint at(30, 20);
    // Ctrl is held in each case, and the outcome must still depend on the button alone.
    QTest::mouseClick(beneath, Qt::MouseButton(button), Qt::ControlModifier, at);
    // A reference to the controller's own stack, so it shows the levels as they are at the moment
    // it is read.
    const auto &stack = catcher->controller()->activeLevelStack();
    QCOMPARE(!stack.empty(), opens);
    if (opens) {
        // Neither the press nor the release reached the control.
        QCOMPARE(beneath->left + beneath->right + clicked, 0);
        // The click is given in the button's coordinates and the menu opens at the same spot on
        // the screen: inside the window that is 20 + 10 + 30 = 60 across and 20 + 10 + 20 = 50
        // down.
        QCOMPARE(stack[0]->panel()->contentGeometry().topLeft(), beneath->mapToGlobal(at));
        // The menu belongs to the top-level window, even though the catcher was attached to a view
        // within it.
        QCOMPARE(catcher->controller()->parentWindow(), &window);
        catcher->controller()->closeAll();
    } else {
        QCOMPARE(button == Qt::LeftButton ? beneath->left : beneath->right, 1);
        // QPushButton answers only the left button with clicked(), so a right press that passes
        // through is counted as a press but not as a click.
        QCOMPARE(clicked, button == Qt::LeftButton ? 1 : 0);
    }
}

void tst_ContextMenuCustClickCatcher::viewNotShownOpensNothing()
{
    QWidget view;
    ContextMenuCustClickCatcher *catcher
        = contextMenuCust(&view, ContextMenuCustTrigger::leftClick, oneRow());
    // Built by hand and sent straight to the view, since a hidden widget gets no presses from the
    // window system.
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &press);
    QVERIFY(catcher->controller()->activeLevelStack().empty());
}

QTEST_MAIN(tst_ContextMenuCustClickCatcher)
#include "tst_ContextMenuCustClickCatcher.moc"
