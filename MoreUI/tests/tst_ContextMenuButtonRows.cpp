/*
 * Checks the row widgets that a context menu can hold: the older button with its shortened label
 * and optional text colour, and two kinds of toggle. Most checks build a widget on its own and
 * read what it would show. One test puts a toggle into an open menu, to see that a click on the
 * row reaches the toggle's binding and closes the menu. The two toggles differ in who owns the
 * state: CtxMenuToggle writes it back through a setter, while CtxMenuToggle2 gets a fixed value
 * and an action.
 */
#include "MoreUI/ContextMenu/ContextMenuCustController.h"
#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/ContextMenu/ContextMenuCustPanel.h"
#include "MoreUI/ContextMenu/ContextMenuCustRow.h"
#include "MoreUI/ContextMenu/CtxMenuBtnOld.h"
#include "MoreUI/ContextMenu/CtxMenuToggle.h"
#include "MoreUI/ContextMenu/CtxMenuToggle2.h"

#include <QTest>

using namespace MoreUI;

class tst_ContextMenuButtonRows : public QObject
{
    Q_OBJECT
private slots:
    void oldButtonShortensItsTextInTheCentre_data();
    void oldButtonShortensItsTextInTheCentre();
    void oldButtonColoursItsTextExceptTheSymbolVariant();
    void togglesKeepOrMoveTheirText();
    void toggleInAMenuFlipsOnceAndCloses();
    void secondToggleRunsItsActionAndLeavesTheState();
};

void tst_ContextMenuButtonRows::oldButtonShortensItsTextInTheCentre_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("shown");
    const QString thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
    // Half the maximum, rounded down, stays at each end: 10 / 2 = 5 keeps "abcde" and "z0123". The
    // ellipsis comes on top, so 11 characters are shown for a maximum of 10.
    QTest::newRow("30 at most 10") << thirty << 10 << QStringLiteral("abcde\u2026z0123");
    // 11 / 2 is also 5 in whole numbers, hence the same text as for 10.
    QTest::newRow("30 at most 11") << thirty << 11 << QStringLiteral("abcde\u2026z0123");
    // A text as long as the maximum is left whole; shortening starts one character later.
    QTest::newRow("exactly the maximum") << thirty << 30 << thirty;
    QTest::newRow("empty") << QString() << 10 << QString();
}

void tst_ContextMenuButtonRows::oldButtonShortensItsTextInTheCentre()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, shown);
    const CtxMenuBtnOld button(QStringLiteral("star"), text, maxLength, std::nullopt, [] {});
    QCOMPARE(button.lbl(), shown);
    if (text.isEmpty())
        QCOMPARE(button.sizeHint().width(), int(CtxMenuIcon::slotWidth)); // the icon alone
}

void tst_ContextMenuButtonRows::oldButtonColoursItsTextExceptTheSymbolVariant()
{
    const QColor red(Qt::red);
    QPixmap picture(16, 16);
    picture.fill(Qt::blue);
    QCOMPARE(CtxMenuBtnOld(QIcon(picture), QStringLiteral("Open"), 20, red, [] {}).textColor(), red);
    // This call and the next use the same constructor and differ only in the first string: "x"
    // lets the text take the colour, "star" leaves it without one.
    QCOMPARE(CtxMenuBtnOld(QStringLiteral("x"), QStringLiteral("Open"), 20, red, [] {}).textColor(), red);
    QCOMPARE(CtxMenuBtnOld(QStringLiteral("star"), QStringLiteral("Open"), 20, red, [] {}).textColor(),
        std::nullopt);
    int clicks = 0;
    CtxMenuBtnOld button(QStringLiteral("star"), QStringLiteral("Open"), 20, red, [&] { ++clicks; });
    // Neither a click nor Tab may give the button the keyboard focus.
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
    button.click();
    QCOMPARE(clicks, 1);
}

void tst_ContextMenuButtonRows::togglesKeepOrMoveTheirText()
{
    bool on = true, off = false;
    // The two lambdas form the toggle's binding, one to read and one to write. They refer to the
    // local flags, which therefore have to outlive the toggles.
    CtxMenuToggle checked({ QStringLiteral("Pinned") }, { [&] { return on; }, [&](bool v) { on = v; } });
    CtxMenuToggle unchecked({ QStringLiteral("Pinned") }, { [&] { return off; }, [&](bool v) { off = v; } });
    CtxMenuToggle2 checked2({ QStringLiteral("Pinned") }, true, [] {});
    CtxMenuToggle2 unchecked2({ QStringLiteral("Pinned") }, false, [] {});
    for (QWidget *w :
        { (QWidget *)&checked, (QWidget *)&unchecked, (QWidget *)&checked2, (QWidget *)&unchecked2 }) {
        w->resize(200, 24);
        w->show();
    }
    // Waits for a real text position, so that the comparisons below do not merely find two zeros
    // equal.
    QTRY_VERIFY(checked.textLeft() > 0);
    // CtxMenuToggle keeps its text in place in both states, while an unchecked CtxMenuToggle2
    // starts its text 9 further right than a checked one.
    QCOMPARE(unchecked.textLeft(), checked.textLeft());
    QCOMPARE(unchecked2.textLeft(), checked2.textLeft() + 9);
}

void tst_ContextMenuButtonRows::toggleInAMenuFlipsOnceAndCloses()
{
    QWidget window;
    window.show();
    ContextMenuCustController controller;
    bool pinned = false;
    controller.open(
        [&] {
            return QList<QWidget *> { new CtxMenuToggle(
                { QStringLiteral("Pinned") }, { [&] { return pinned; }, [&](bool v) { pinned = v; } }) };
        },
        &window, QPoint(40, 40));
    ContextMenuCustRow *row = controller.activeLevelStack()[0]->panel()->content()->rows()[0];
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    // A click handled twice would flip the flag back to false, so true also rules out a second
    // flip.
    QCOMPARE(pinned, true);
    QVERIFY(controller.activeLevelStack().empty());
}

void tst_ContextMenuButtonRows::secondToggleRunsItsActionAndLeavesTheState()
{
    int runs = 0;
    CtxMenuToggle2 toggle({ QStringLiteral("Pinned") }, false, [&] { ++runs; });
    toggle.resize(200, 24);
    toggle.show();
    // The text's position stands in for the state, since checking this toggle would move it by 9.
    const int before = toggle.textLeft();
    toggle.click();
    QCOMPARE(runs, 1);
    QCOMPARE(toggle.textLeft(), before); // still unchecked: the caller changes the state
}

QTEST_MAIN(tst_ContextMenuButtonRows)
#include "tst_ContextMenuButtonRows.moc"
