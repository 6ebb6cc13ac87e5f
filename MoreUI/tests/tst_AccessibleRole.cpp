/*
 * Checks what assistive technologies are told about a widget after the helpers have changed its
 * role, hidden it or folded its children. The tests look through Qt's own accessibility
 * interfaces, before and after each change, so they also cover widgets Qt had already made an
 * interface for.
 */
#include "MoreUI/Helpers/AccessibleRole.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace MoreUI;

class tst_AccessibleRole : public QObject
{
    Q_OBJECT
private slots:
    void headingNamedByItsText();
    void foldedRowAndHiddenDecoration();
};

void tst_AccessibleRole::headingNamedByItsText()
{
    QWidget block;
    auto *title = new QLabel(QStringLiteral("Improvements"), &block);
    // Qt made its own interface for the label before it got its role.
    QCOMPARE(QAccessible::queryAccessibleInterface(title)->role(), QAccessible::StaticText);
    setAccessibleRole(*title, QAccessible::Heading);
    // Queried again rather than kept from before, as the role may have brought a new interface.
    QAccessibleInterface *heading = QAccessible::queryAccessibleInterface(title);
    QCOMPARE(heading->role(), QAccessible::Heading);
    QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Improvements"));
    // The name must be the text as read: tags dropped and the entity turned into a plain
    // ampersand.
    auto *rich = new QLabel(QStringLiteral("<b>Fixes</b> &amp; more"), &block);
    rich->setTextFormat(Qt::RichText);
    setAccessibleRole(*rich, QAccessible::Heading);
    QCOMPARE(
        QAccessible::queryAccessibleInterface(rich)->text(QAccessible::Name), QStringLiteral("Fixes & more"));
}

void tst_AccessibleRole::foldedRowAndHiddenDecoration()
{
    QWidget row;
    auto *layout = new QVBoxLayout(&row);
    auto *icon = new QLabel(&row);
    auto *title = new QLabel(QStringLiteral("Start at login"), &row);
    layout->addWidget(icon);
    layout->addWidget(title);
    // Kept across the hiding below, so the count falling from 2 to 1 shows that an interface
    // already handed out follows the change.
    QAccessibleInterface *plain = QAccessible::queryAccessibleInterface(&row);
    QCOMPARE(plain->childCount(), 2);
    hideFromAccessibility(*icon);
    QCOMPARE(plain->childCount(), 1);
    // The child left must be the title, not merely any one child.
    QCOMPARE(plain->child(0)->object(), title);

    // Longer than the title's text, so the last check can tell the row's own name from one
    // gathered from its children.
    row.setAccessibleName(QStringLiteral("Start at login, when you sign in"));
    setAccessibleRole(row, QAccessible::StaticText, AccessibleChildren::folded);
    QAccessibleInterface *folded = QAccessible::queryAccessibleInterface(&row);
    QCOMPARE(folded->role(), QAccessible::StaticText);
    // Folded, the row is a single object: even the title that was still counted above is gone.
    QCOMPARE(folded->childCount(), 0);
    QCOMPARE(folded->text(QAccessible::Name), QStringLiteral("Start at login, when you sign in"));
}

QTEST_MAIN(tst_AccessibleRole)
#include "tst_AccessibleRole.moc"
