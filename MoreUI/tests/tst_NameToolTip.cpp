/*
 * Checks that a widget named through setNameWithToolTip gives its name once to accessibility
 * clients, while shownToolTip and a real tooltip event still show the same text.
 */
#include "MoreUI/Helpers/NameToolTip.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace MoreUI;

class tst_NameToolTip : public QObject
{
    Q_OBJECT
private slots:
    void saidOnceAndStillShown();
};

// The name a tooltip repeats is read once: the tooltip is no description,
// and it still shows where the pointer rests, in its latest wording.
void tst_NameToolTip::saidOnceAndStillShown()
{
    QToolButton button;
    button.setToolTip(QStringLiteral("old"));
    setNameWithToolTip(button, QStringLiteral("Menu"));
    // The second call must replace the first name completely, as after a change of language.
    setNameWithToolTip(button, QStringLiteral("Меню"));
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&button);
    QCOMPARE(read->text(QAccessible::Name), QStringLiteral("Меню"));
    // Qt falls back to toolTip() when a widget has no accessible description, so a plain tooltip
    // would be read here as well as the name.
    QCOMPARE(read->text(QAccessible::Description), QString());
    QCOMPARE(shownToolTip(button), QStringLiteral("Меню"));

    button.resize(30, 30);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), button.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&button, &hover);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Меню"));
    QToolTip::hideText();

    // Without setNameWithToolTip, shownToolTip gives the ordinary tooltip.
    QToolButton plain;
    plain.setToolTip(QStringLiteral("Opens the site"));
    QCOMPARE(shownToolTip(plain), QStringLiteral("Opens the site"));
}

QTEST_MAIN(tst_NameToolTip)
#include "tst_NameToolTip.moc"
