#include "MoreUI/Helpers/MenuItemAccessibility.h"

#include <QAccessible>
#include <QMenu>
#include <QTest>

#include <memory>

using namespace MoreUI;

namespace {

// The menu that the accessible object of `menu`'s first item names as its parent.
QObject *itemParent(QMenu &menu)
{
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(&menu)->child(0);
    if (!item)
        return nullptr;
    QAccessibleInterface *parent = item->parent();
    return parent ? parent->object() : nullptr;
}

// A menu holding the shared action, bound and opened.
std::unique_ptr<QMenu> openMenu(QAction &shared)
{
    auto menu = std::make_unique<QMenu>();
    menu->addAction(&shared);
    bindMenuItemsOnShow(*menu);
    menu->popup(QPoint(20, 20));
    return menu;
}

} // namespace

// One action shown by menu after menu: assistive technologies read it as an
// item of the menu that shows it now, the path by which they hear it.
class tst_MenuItemAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void itemBelongsToTheMenuShowingIt_data();
    void itemBelongsToTheMenuShowingIt();
};

void tst_MenuItemAccessibility::itemBelongsToTheMenuShowingIt_data()
{
    QTest::addColumn<bool>("firstMenuGone");
    QTest::newRow("the first menu deleted on close") << true;
    QTest::newRow("two menus holding it") << false;
}

void tst_MenuItemAccessibility::itemBelongsToTheMenuShowingIt()
{
    QFETCH(bool, firstMenuGone);
    QAction start(QStringLiteral("Start"));
    std::unique_ptr<QMenu> first = openMenu(start);
    QCOMPARE(itemParent(*first), first.get());
    first->hide();
    if (firstMenuGone)
        first.reset();

    for (int opening = 0; opening < 2; ++opening) {
        std::unique_ptr<QMenu> next = openMenu(start);
        QCOMPARE(itemParent(*next), next.get());
        QVERIFY(QAccessible::queryAccessibleInterface(&start)->isValid());
        next->hide();
        if (first) {
            first->popup(QPoint(20, 20));
            QCOMPARE(itemParent(*first), first.get());
            first->hide();
        }
    }
}

QTEST_MAIN(tst_MenuItemAccessibility)
#include "tst_MenuItemAccessibility.moc"
