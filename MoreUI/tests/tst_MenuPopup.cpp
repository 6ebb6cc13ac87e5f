/*
 * Checks which item is active when a menu opens, depending on whether keys or the pointer opened
 * it. Menus are built from short item strings and opened either by popupMenu(), which returns at
 * once, or by execMenu(), which blocks until the menu closes. The last test covers the step before
 * that: working out from a button press or a context menu event which kind of opening it was.
 */
#include "MoreUI/Helpers/MenuPopup.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace MoreUI;

namespace {

// Builds a menu from a line of items: "-" a separator, "x…" disabled,
// "*…" checked, ">…" a submenu with one item.
void fill(QMenu &menu, const QStringList &items)
{
    for (QString item : items) {
        if (item == u'-') {
            menu.addSeparator();
            continue;
        }
        if (item.startsWith(u'>')) {
            menu.addMenu(item.mid(1))->addAction(QStringLiteral("inner"));
            continue;
        }
        // The marks are read in this order, so "x*Off" is both disabled and checked, while "*xOff"
        // would be an enabled item called "xOff".
        const bool disabled = item.startsWith(u'x');
        if (disabled)
            item.remove(0, 1);
        const bool checked = item.startsWith(u'*');
        if (checked)
            item.remove(0, 1);
        QAction *action = menu.addAction(item);
        action->setEnabled(!disabled);
        action->setCheckable(checked);
        action->setChecked(checked);
    }
}

// Gives an empty string when no item is active, which is what a row with an empty expectation
// compares with.
QString activeText(const QMenu &menu)
{
    return menu.activeAction() ? menu.activeAction()->text() : QString();
}

} // namespace

// A menu opened by keys opens with an item active; by the pointer with none.
class tst_MenuPopup : public QObject
{
    Q_OBJECT
private slots:
    void openedByKeysActivatesAnItem_data();
    void openedByKeysActivatesAnItem();
    void openedByThePointerActivatesNone();
    void aRunMenuOpenedByKeysHasAnActiveItem();
    void theOpeningFollowsTheInput();

private:
    // Parent of the menus and of the button; the tests' own objects are destroyed before it.
    QWidget m_window;
};

void tst_MenuPopup::openedByKeysActivatesAnItem_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("switches");
    QTest::addColumn<QString>("active");
    QTest::newRow("first") << QStringList { "One", "Two" } << false << "One";
    QTest::newRow("past a separator and a disabled one")
        << QStringList { "-", "xOff", "One", "Two" } << false << "One";
    QTest::newRow("the checked one") << QStringList { "One", "-", "*Two", "Three" } << false << "Two";
    QTest::newRow("a disabled checked one is passed over")
        << QStringList { "One", "x*Off" } << false << "One";
    QTest::newRow("a submenu's item, its submenu closed") << QStringList { ">Sub", "Two" } << false << "Sub";
    QTest::newRow("nothing to choose") << QStringList { "xOff", "-" } << false << "";
    // Several switches can be on together, so a checked one does not draw the start to itself as
    // "*Two" does above.
    QTest::newRow("switches start at the first") << QStringList { "One", "*Two", "*Three" } << true << "One";
}

void tst_MenuPopup::openedByKeysActivatesAnItem()
{
    QFETCH(QStringList, items);
    QFETCH(bool, switches);
    QFETCH(QString, active);
    QMenu menu(&m_window);
    fill(menu, items);
    // The mark has to be set before opening, since the active item is chosen then.
    if (switches)
        markAsSwitches(menu);
    popupMenu(menu, { 10, 10 }, MenuOpening::keys);
    QVERIFY(menu.isVisible());
    QCOMPARE(activeText(menu), active);
    for (const QAction *action : menu.actions()) {
        if (action->menu())
            QVERIFY(!action->menu()->isVisible());
    }
    // Return must choose the active item exactly once. An item with a submenu is left out because
    // Return would open the submenu instead of triggering it.
    if (!active.isEmpty() && !menu.activeAction()->menu()) {
        QSignalSpy chosen(&menu, &QMenu::triggered);
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
    }
    menu.close();
}

void tst_MenuPopup::openedByThePointerActivatesNone()
{
    QMenu menu(&m_window);
    // The checked item is there to show that it is not activated either.
    fill(menu, { "One", "*Two" });
    popupMenu(menu, { 10, 10 }, MenuOpening::pointer);
    QVERIFY(menu.isVisible());
    QCOMPARE(menu.activeAction(), nullptr);
    menu.close();
}

void tst_MenuPopup::aRunMenuOpenedByKeysHasAnActiveItem()
{
    for (const MenuOpening opening : { MenuOpening::keys, MenuOpening::pointer }) {
        QMenu menu(&m_window);
        fill(menu, { "One", "*Two" });
        // Stays in place if the menu never opens, so that failure cannot be mistaken for an empty
        // active item.
        QString seen = QStringLiteral("never shown");
        connect(&menu, &QMenu::aboutToShow, &menu, [&] {
            // execMenu() does not return while the menu is open, so the check must run inside its
            // event loop. aboutToShow comes before the menu is visible; the zero timer puts the
            // look off until the loop runs, and close() then lets execMenu() return.
            QTimer::singleShot(0, &menu, [&] {
                seen = activeText(menu);
                menu.close();
            });
        });
        execMenu(menu, { 10, 10 }, opening);
        QCOMPARE(seen, opening == MenuOpening::keys ? QStringLiteral("Two") : QString());
    }
}

// Space and an assistive technology's press count as keys; a click as the pointer.
void tst_MenuPopup::theOpeningFollowsTheInput()
{
    QPushButton button(QStringLiteral("Menu"), &m_window);
    m_window.show();
    const PressOrigin origin(button);
    QList<MenuOpening> seen;
    // Both signals are recorded, so one input adds two entries; the origin must still be known
    // when clicked arrives after the release.
    connect(&button, &QPushButton::pressed, &button, [&] { seen << origin.opening(); });
    connect(&button, &QPushButton::clicked, &button, [&] { seen << origin.opening(); });
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(seen, (QList { MenuOpening::pointer, MenuOpening::pointer }));
    seen.clear();
    button.setFocus();
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(seen, (QList { MenuOpening::keys, MenuOpening::keys }));
    seen.clear();
    QTest::mouseClick(&button, Qt::LeftButton);
    // Lets pending events run after the mouse click, so that the click() below is not still taken
    // for the pointer's.
    QCoreApplication::processEvents();
    // click() emits the signals without any mouse or key event, and such a press counts as keys.
    button.click();
    QCOMPARE(
        seen, (QList { MenuOpening::pointer, MenuOpening::pointer, MenuOpening::keys, MenuOpening::keys }));

    // The reason given to the event decides the result; the positions are left empty.
    const QContextMenuEvent byKeys(QContextMenuEvent::Keyboard, {}, {});
    const QContextMenuEvent byMouse(QContextMenuEvent::Mouse, {}, {});
    QCOMPARE(menuOpening(byKeys), MenuOpening::keys);
    QCOMPARE(menuOpening(byMouse), MenuOpening::pointer);
}

QTEST_MAIN(tst_MenuPopup)
#include "tst_MenuPopup.moc"
