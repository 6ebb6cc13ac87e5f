/*
 * Checks that choosing the menu item, by trigger or by its shortcut, runs its closure once per
 * choice, and that ampersands in its title are kept as text.
 */
#include "MoreUI/MenuItemCust/MenuItemCust.h"

#include <QMenu>
#include <QTest>

using namespace MoreUI;

class tst_MenuItemCust : public QObject
{
    Q_OBJECT
private slots:
    void eachChoiceRunsTheClosure();
    void shortcutChoosesItAndAmpersandsStayText();
};

void tst_MenuItemCust::eachChoiceRunsTheClosure()
{
    int runs = 0;
    QMenu menu;
    auto *item = new MenuItemCust(
        QStringLiteral("Export"), QKeySequence(), [&] { ++runs; }, &menu);
    menu.addAction(item);
    QVERIFY(item->shortcut().isEmpty());
    item->trigger();
    item->trigger();
    QCOMPARE(runs, 2);
}

void tst_MenuItemCust::shortcutChoosesItAndAmpersandsStayText()
{
    int runs = 0;
    QWidget window;
    auto *item = new MenuItemCust(
        QStringLiteral("Save & Close"), QKeySequence(QStringLiteral("Ctrl+E")), [&] { ++runs; }, &window);
    // A shortcut works only once its action belongs to a widget, here the window that receives the
    // keys.
    window.addAction(item);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(runs, 1);
    // Qt reads a single & as a mnemonic mark, so it is doubled in the text; iconText() shows it
    // single again.
    QCOMPARE(item->text(), QStringLiteral("Save && Close"));
    QCOMPARE(item->iconText(), QStringLiteral("Save & Close"));
}

QTEST_MAIN(tst_MenuItemCust)
#include "tst_MenuItemCust.moc"
