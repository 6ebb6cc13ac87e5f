#include "Tavelune/Shell/EditMenuCommands.h"
#include "Tavelune/Projects/UndoManagerProvider.h"

#include "MoreUI/Localization/Localized.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

// Last: the X headers' macros would trip the headers after them.
#include "XTestKeys.h"

using namespace Tavelune;
using namespace XTestKeys;

namespace {

// One kind of editor in a window of its own, with an edit in its history.
struct Editor
{
    explicit Editor(const QString &kind)
    {
        auto *layout = new QVBoxLayout(&window);
        if (kind == u"line edit" || kind == u"read-only line edit") {
            auto *line = new QLineEdit;
            widget = line;
            text = [line] { return line->text(); };
            edit = [line] { line->insert(QStringLiteral("42")); };
            readOnly = [line] { line->setReadOnly(true); };
        } else if (kind == u"text edit") {
            auto *editor = new QTextEdit;
            widget = editor;
            text = [editor] { return editor->toPlainText(); };
            edit = [editor] { editor->insertPlainText(QStringLiteral("42")); };
        } else if (kind == u"plain text edit") {
            auto *editor = new QPlainTextEdit;
            widget = editor;
            text = [editor] { return editor->toPlainText(); };
            edit = [editor] { editor->insertPlainText(QStringLiteral("42")); };
        } else if (kind == u"spin box") {
            auto *spin = new QSpinBox;
            widget = spin;
            text = [spin] { return spin->text(); };
            edit = [spin] {
                auto *inner = spin->findChild<QLineEdit *>();
                inner->selectAll();
                inner->insert(QStringLiteral("42"));
            };
        } else if (kind == u"editable combo box") {
            auto *combo = new QComboBox;
            combo->setEditable(true);
            widget = combo;
            text = [combo] { return combo->currentText(); };
            edit = [combo] { combo->lineEdit()->insert(QStringLiteral("42")); };
        }
        layout->addWidget(widget);
        layout->addWidget(button);
        button->setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        before = text();
        edit();
        if (kind == u"read-only line edit")
            readOnly();
    }

    bool focus(QWidget *target)
    {
        target->setFocus();
        return QTest::qWaitForWindowActive(&window) && QApplication::focusWidget() == target;
    }

    QWidget window;
    QWidget *widget = nullptr;
    QPushButton *button = new QPushButton(QStringLiteral("OK"));
    std::function<QString()> text;
    std::function<void()> edit;
    std::function<void()> readOnly;
    QString before;
};

// Whether undo and redo read as enabled in an open Edit menu ("undo redo",
// a minus for a disabled one), with both enabled again once it closes.
QString enabledInMenu(EditMenuCommands &commands)
{
    QMenu parent;
    QMenu *menu = commands.addTo(parent);
    emit menu->aboutToShow();
    const QString shown = QStringLiteral("%1 %2").arg(
        commands.undo().isEnabled() ? QStringLiteral("undo") : QStringLiteral("-"),
        commands.redo().isEnabled() ? QStringLiteral("redo") : QStringLiteral("-"));
    emit menu->aboutToHide();
    return commands.undo().isEnabled() && commands.redo().isEnabled() ? shown : QStringLiteral("left disabled");
}

// A window with an undo manager of its own, like the main panel.
class ProvidingWindow final : public QWidget, public UndoManagerProvider
{
public:
    UndoManager *undoManager() override { return &manager; }
    UndoManager manager;
};

} // namespace

class tst_EditMenuCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void itemsAndKeys();
    void stepsReachTheFocusedEditor_data();
    void stepsReachTheFocusedEditor();
    void nothingHappensWithoutAFocusedEditor();
    void aTypedUndoKeyUndoesOnce();
    void theWindowsUndoManagerTakesWhatNoEditorTakes();
};

void tst_EditMenuCommands::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server");
}

void tst_EditMenuCommands::itemsAndKeys()
{
    EditMenuCommands commands;
    QMenu parent;
    commands.addTo(parent);
    QCOMPARE(parent.actions().at(0)->text(), MoreUI::localized(QStringLiteral("menu_edit_title")));
    const QList<QAction *> items = parent.actions().at(0)->menu()->actions();
    QCOMPARE(items, (QList<QAction *> { &commands.undo(), &commands.redo() }));
    QCOMPARE(commands.undo().text(), MoreUI::localized(QStringLiteral("menu_edit_undo")));
    QCOMPARE(commands.redo().text(), MoreUI::localized(QStringLiteral("menu_edit_redo")));
    QCOMPARE(commands.undo().shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(commands.redo().shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QVERIFY(commands.undo().isEnabled() && commands.redo().isEnabled());
}

void tst_EditMenuCommands::stepsReachTheFocusedEditor_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("steps");
    QTest::newRow("line edit") << "line edit" << true;
    QTest::newRow("text edit") << "text edit" << true;
    QTest::newRow("plain text edit") << "plain text edit" << true;
    QTest::newRow("spin box") << "spin box" << true;
    QTest::newRow("editable combo box") << "editable combo box" << true;
    QTest::newRow("read-only line edit") << "read-only line edit" << false;
}

void tst_EditMenuCommands::stepsReachTheFocusedEditor()
{
    QFETCH(QString, kind);
    QFETCH(bool, steps);
    EditMenuCommands commands;
    Editor editor(kind);
    QVERIFY(editor.focus(editor.widget));
    const QString edited = editor.text();
    QCOMPARE_NE(edited, editor.before);
    QCOMPARE(enabledInMenu(commands), steps ? QStringLiteral("undo -") : QStringLiteral("- -"));

    commands.undo().trigger();
    QCOMPARE(editor.text(), steps ? editor.before : edited);
    QCOMPARE(enabledInMenu(commands), steps ? QStringLiteral("- redo") : QStringLiteral("- -"));
    // Nothing more to undo: a second undo changes nothing.
    commands.undo().trigger();
    QCOMPARE(editor.text(), steps ? editor.before : edited);
    commands.redo().trigger();
    QCOMPARE(editor.text(), edited);
    commands.redo().trigger();
    QCOMPARE(editor.text(), edited);
}

void tst_EditMenuCommands::nothingHappensWithoutAFocusedEditor()
{
    EditMenuCommands commands;
    Editor editor(QStringLiteral("line edit"));
    QVERIFY(editor.focus(editor.button));
    QCOMPARE(enabledInMenu(commands), QStringLiteral("- -"));
    commands.undo().trigger();
    QCOMPARE(editor.text(), QStringLiteral("42"));

    EditMenuCommands::stepHistory(nullptr, EditMenuCommands::Step::undo);
    editor.window.hide();
    QTRY_VERIFY(!QApplication::activeWindow());
    QVERIFY(!QApplication::focusWidget());
    commands.undo().trigger();
    QCOMPARE(editor.text(), QStringLiteral("42"));
}

void tst_EditMenuCommands::aTypedUndoKeyUndoesOnce()
{
    EditMenuCommands commands;
    Editor editor(QStringLiteral("line edit"));
    commands.installShortcuts(editor.window);
    QSignalSpy undos(&commands.undo(), &QAction::triggered);
    auto *line = static_cast<QLineEdit *>(editor.widget);
    line->clear();
    QVERIFY(editor.focus(line));

    // Two steps in the history: "ab", then "c" typed after the cursor moved.
    press({ aKey });
    press({ bKey });
    press({ leftKey });
    press({ cKey });
    QTRY_COMPARE(line->text(), QStringLiteral("acb"));
    press({ controlKey, zKey });
    // A key typed after the undo is read after it: one undo leaves "ab".
    press({ dKey });
    QTRY_COMPARE(line->text(), QStringLiteral("adb"));
    // The line edit took the key itself, the command never saw it.
    QCOMPARE(undos.count(), 0);

    // Away from the editor the key reaches the command, which finds nothing to undo.
    QVERIFY(editor.focus(editor.button));
    press({ controlKey, zKey });
    QTRY_COMPARE(undos.count(), 1);
    QCOMPARE(line->text(), QStringLiteral("adb"));
}

void tst_EditMenuCommands::theWindowsUndoManagerTakesWhatNoEditorTakes()
{
    EditMenuCommands commands;
    ProvidingWindow window;
    auto *layout = new QVBoxLayout(&window);
    auto *line = new QLineEdit;
    auto *button = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(line);
    layout->addWidget(button);
    commands.installShortcuts(window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QStringList steps;
    window.manager.registerUndo(&window, [&] {
        steps << QStringLiteral("undone");
        window.manager.registerUndo(&window, [&] { steps << QStringLiteral("redone"); });
    });
    QCoreApplication::processEvents(); // the turn that closes the undo group

    // A focused editor with a step of its own takes it; the window's manager keeps its own.
    line->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), line);
    line->insert(QStringLiteral("42"));
    commands.undo().trigger();
    QCOMPARE(line->text(), QString());
    QVERIFY(steps.isEmpty());
    // With nothing left in the editor, the window's manager steps.
    QCOMPARE(enabledInMenu(commands), QStringLiteral("undo redo"));
    commands.undo().trigger();
    QCOMPARE(steps, QStringList { QStringLiteral("undone") });
    QCOMPARE(enabledInMenu(commands), QStringLiteral("- redo"));

    // The keys reach it too when no editor has the focus.
    button->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), button);
    press({ controlKey, shiftKey, zKey });
    QTRY_COMPARE(steps, (QStringList { QStringLiteral("undone"), QStringLiteral("redone") }));
}

QTEST_MAIN(tst_EditMenuCommands)
#include "tst_EditMenuCommands.moc"
