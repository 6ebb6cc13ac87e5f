#include "Tavelune/Settings/ProjectsTableView.h"

#include <QAccessible>
#include <QTest>

using namespace Tavelune;

// The projects table is read through its own interface from the moment its
// view is made. An interface asked for while the view is being made (its name
// told to a listening screen reader) is kept for the view's life: had that
// been Qt's own, the rows would read as Qt's cells, the current one focused
// wherever the focus is, with none of the rows' actions.
class tst_ProjectsTableAccessible : public QObject
{
    Q_OBJECT
private slots:
    void theViewIsReadAsTheTableFromItsStart();
};

// The first view of the process: nothing has installed the table's interface before it.
void tst_ProjectsTableAccessible::theViewIsReadAsTheTableFromItsStart()
{
    ProjectsTableView view;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(&view);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::List);
    // Qt's own interface of a list view is a table of cells.
    QVERIFY(!table->tableInterface());
}

QTEST_MAIN(tst_ProjectsTableAccessible)
#include "tst_ProjectsTableAccessible.moc"
