/*
 * Checks when the gate lets menu shortcuts and arrow shortcuts through. A table of cases feeds it
 * a short script of input steps with the focus state set by hand; a second test leaves the gate's
 * own focus detection in place and moves the focus between real widgets.
 */
#include "Tavelune/Shell/MenuKeyGate.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace Tavelune;

class tst_MenuKeyGate : public QObject
{
    Q_OBJECT
private slots:
    void decisions_data();
    void decisions();
    void followsTheFocus();
};

void tst_MenuKeyGate::decisions_data()
{
    QTest::addColumn<bool>("typing");
    QTest::addColumn<bool>("list");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("shortcut");
    QTest::addColumn<bool>("arrow");
    QTest::newRow("nothing yet") << false << false << "" << true << true;
    QTest::newRow("fresh press") << false << false << "press" << true << true;
    QTest::newRow("typing") << true << false << "press" << false << false;
    // A list needs the arrows for itself, so only those are withheld; other shortcuts still work.
    QTest::newRow("walking a list") << false << true << "press" << true << false;
    // A repeat without a press seen before it means the key was already down, so it must not
    // trigger anything.
    QTest::newRow("held since before activation") << false << false << "repeat" << false << false;
    QTest::newRow("repeat of a press seen") << false << false << "press repeat" << true << true;
    QTest::newRow("mouse after a held key") << false << false << "repeat mouse" << true << true;
    // The press alone would allow the repeat, as two rows above; the activation between them makes
    // it count as held from before.
    QTest::newRow("activation forgets presses")
        << false << false << "press activate repeat" << false << false;
}

void tst_MenuKeyGate::decisions()
{
    QFETCH(bool, typing);
    QFETCH(bool, list);
    QFETCH(QString, input);
    QFETCH(bool, shortcut);
    QFETCH(bool, arrow);
    MenuKeyGate gate;
    // Replaces the gate's focus query with a fixed answer, so the rows need no window.
    gate.isTyping = typing;
    gate.isNavigatingList = list;
    for (const QString &step : input.split(u' ', Qt::SkipEmptyParts)) {
        // Any word other than the three named counts as an activation, so a misspelt step in the
        // table would not be reported.
        if (step == u"press")
            gate.noteKeyPress(Qt::Key_S, false);
        else if (step == u"repeat")
            gate.noteKeyPress(Qt::Key_S, true);
        else if (step == u"mouse")
            gate.noteOtherInput();
        else
            gate.noteActivation();
    }
    QCOMPARE(gate.allowsShortcut(), shortcut);
    QCOMPARE(gate.allowsArrowShortcut(), arrow);
}

void tst_MenuKeyGate::followsTheFocus()
{
    MenuKeyGate gate;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *readOnly = new QLineEdit(&window);
    readOnly->setReadOnly(true);
    auto *items = new QListWidget(&window);
    layout->addWidget(field);
    layout->addWidget(readOnly);
    layout->addWidget(items);
    window.show();
    window.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the checks below depend on
    // this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_VERIFY(gate.isTyping());
    QVERIFY(!gate.isNavigatingList());
    items->setFocus();
    QTRY_VERIFY(gate.isNavigatingList());
    QVERIFY(!gate.isTyping());
    // A read-only field takes the focus but no text, so it counts neither as typing nor as a list.
    readOnly->setFocus();
    QTRY_VERIFY(!gate.isNavigatingList());
    QVERIFY(!gate.isTyping());
    // The extra parentheses keep the macro from splitting its argument at the commas.
    QVERIFY((MenuKeyGate::editingKeyCodes == std::array<quint16, 4> { 36, 76, 48, 53 }));
    QVERIFY((MenuKeyGate::arrowKeyCodes == std::array<quint16, 4> { 123, 124, 125, 126 }));
}

QTEST_MAIN(tst_MenuKeyGate)
#include "tst_MenuKeyGate.moc"
