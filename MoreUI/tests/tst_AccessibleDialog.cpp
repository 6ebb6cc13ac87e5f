#include "MoreUI/Helpers/AccessibleDialog.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace MoreUI;

namespace {

// Every object below `root` as assistive technologies walk it.
QList<QAccessibleInterface *> descendants(QAccessibleInterface *root)
{
    QList<QAccessibleInterface *> found;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface *child = root->child(i);
        found << child << descendants(child);
    }
    return found;
}

} // namespace

class tst_AccessibleDialog : public QObject
{
    Q_OBJECT
private slots:
    void aMessageBoxReadsItsTextsAndOneFocusedButton();
};

// A warning box reads its texts and buttons, not a nameless picture; with
// the focus on a button, that button is the one focused object, not its row too.
void tst_AccessibleDialog::aMessageBoxReadsItsTextsAndOneFocusedButton()
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(QStringLiteral("Delete the project?"));
    QPushButton *remove = box.addButton(QStringLiteral("Delete"), QMessageBox::ActionRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::ActionRole);
    makeAccessibleMessageBox(box);
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    remove->setFocus(Qt::TabFocusReason);
    QVERIFY(remove->hasFocus());

    QStringList focused;
    for (QAccessibleInterface *node : descendants(QAccessible::queryAccessibleInterface(&box))) {
        QVERIFY2(node->role() != QAccessible::Graphic || !node->text(QAccessible::Name).isEmpty(),
            "a nameless picture");
        if (node->state().focused)
            focused << node->text(QAccessible::Name);
    }
    QCOMPARE(focused, QStringList { QStringLiteral("Delete") });
}

QTEST_MAIN(tst_AccessibleDialog)
#include "tst_AccessibleDialog.moc"
