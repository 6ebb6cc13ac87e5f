/*
 * Checks the translation of Qt key events into KeyboardEvent values and the monitors that deliver
 * them to a handler. A monitor is installed on a view but hears the keys of that view's whole
 * window, so the tests type into a neighbouring field. It starts listening some time after the
 * window is first shown, and tests wait for isMonitoring() before they send keys. What the handler
 * returns decides whether a key goes on to shortcuts and the field or stops there.
 */
#include "MoreUI/Helpers/KeyCode.h"
#include "MoreUI/Helpers/KeyboardEventMonitor.h"
#include "MoreUI/Helpers/WindowAccessor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace MoreUI;

class tst_KeyboardEventMonitor : public QObject
{
    Q_OBJECT
private slots:
    void keyCodes_data();
    void keyCodes();
    void containsOnlyLooksAtTheUpperHalf();
    void windowAccessorReportsOnceAfterShowing();
    void eachWindowSeesItsOwnKeys();
    void swallowedKeyNeverReachesAShortcut_data();
    void swallowedKeyNeverReachesAShortcut();
    void hiddenViewStopsListening();
};

namespace {

struct Window
{
    Window()
    {
        // The layout makes both widgets children of top, which deletes them. The monitor goes on
        // view and the keys go to edit, so a key seen has come by way of the window.
        auto *layout = new QVBoxLayout(&top);
        layout->addWidget(view = new QWidget);
        layout->addWidget(edit = new QLineEdit);
        top.resize(240, 120);
    }
    QWidget top;
    QWidget *view;
    QLineEdit *edit;
};

// Key presses only: the modifier keys held for a combination arrive as
// flagsChanged events of their own.
QList<KeyboardEvent> keyDowns(const QList<KeyboardEvent> &events)
{
    QList<KeyboardEvent> out;
    for (const KeyboardEvent &e : events)
        if (e.type == KeyboardEventType::keyDown)
            out << e;
    return out;
}

KeyboardEventMonitor *monitorInto(Window &w, QList<KeyboardEvent> &seen, bool swallow)
{
    // The mask asks for key presses and modifier changes. Each event is recorded before swallow is
    // returned, so swallowed keys are seen as well; true stops the key there.
    return onKeyboardEvent(w.view,
        quint32(KeyboardEventType::keyDown) | quint32(KeyboardEventType::flagsChanged),
        [&seen, swallow](const KeyboardEvent &e) {
            seen << e;
            return swallow;
        });
}

} // namespace

void tst_KeyboardEventMonitor::keyCodes_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<uint>("scanCode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    // A scan code of 0 leaves the Qt key and the modifiers to decide. That is why digit zero and
    // keypad zero, the same Qt key, differ just by KeypadModifier: 29 and 82.
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0u << 0 << int(KeyCode::escape);
    QTest::newRow("return") << int(Qt::Key_Return) << 0u << 0 << 36;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << 0u << int(Qt::KeypadModifier) << 76;
    QTest::newRow("letter by key") << int(Qt::Key_A) << 0u << 0 << 0;
    QTest::newRow("digit zero") << int(Qt::Key_0) << 0u << 0 << 29;
    QTest::newRow("keypad zero") << int(Qt::Key_0) << 0u << int(Qt::KeypadModifier) << 82;
    QTest::newRow("shifted plus is the equals key")
        << int(Qt::Key_Plus) << 0u << int(Qt::ShiftModifier) << 24;
    // On a French layout the key that types "a" sits where the ANSI Q is.
    QTest::newRow("position wins over character") << int(Qt::Key_A) << 24u << 0 << int(KeyCode::q);
    QTest::newRow("right alt") << int(Qt::Key_AltGr) << 108u << 0 << int(KeyCode::rightOption);
    QTest::newRow("ctrl is command") << int(Qt::Key_Control) << 37u << 0 << int(KeyCode::command);
    QTest::newRow("meta is control") << int(Qt::Key_Meta) << 0u << 0 << int(KeyCode::control);
    QTest::newRow("f3 out of order") << int(Qt::Key_F3) << 0u << 0 << 99;
    QTest::newRow("unknown") << int(Qt::Key_Launch0) << 0u << 0 << -1;
}

void tst_KeyboardEventMonitor::keyCodes()
{
    QFETCH(int, qtKey);
    QFETCH(uint, scanCode);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    const auto found = KeyCode::fromQt(qtKey, scanCode, Qt::KeyboardModifiers(modifiers));
    // No code becomes -1, because 0 is a real one, that of the letter A.
    QCOMPARE(found.has_value() ? int(*found) : -1, code);
    static_assert(KeyCode::enter == KeyCode::returnKey);
}

void tst_KeyboardEventMonitor::containsOnlyLooksAtTheUpperHalf()
{
    QKeyEvent commandK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, 0, 0, 0x4);
    const KeyboardEvent e = KeyboardEvent::from(commandK, nullptr);
    QVERIFY(e.modifierFlags.containsOnly(ModifierFlags::command));
    // The added bits 0x1234 lie within the lower 16 and must not count. The next check adds Shift
    // in the upper half, and then the match fails, as containsOnly wants exactly the given flags.
    QVERIFY(ModifierFlags { ModifierFlags::command | 0x1234 }.containsOnly(ModifierFlags::command));
    QVERIFY(!ModifierFlags { ModifierFlags::command | ModifierFlags::shift }.containsOnly(
        ModifierFlags::command));
    // Has the same Qt modifiers as commandK and differs in the native ones, which are where Caps
    // Lock is read from.
    QKeyEvent withCapsLock(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, 0, 0, 0x2);
    QVERIFY(!KeyboardEvent::from(withCapsLock, nullptr).modifierFlags.containsOnly(ModifierFlags::command));
    QKeyEvent metaAlt(QEvent::KeyPress, Qt::Key_K, Qt::MetaModifier | Qt::AltModifier);
    QVERIFY(KeyboardEvent::from(metaAlt, nullptr)
                .modifierFlags.containsOnly(ModifierFlags::control | ModifierFlags::option));
}

void tst_KeyboardEventMonitor::windowAccessorReportsOnceAfterShowing()
{
    Window a, b;
    // A marker that is no real widget and is merely compared. It tells a binding not yet written
    // from one written with null.
    QWidget *bound = reinterpret_cast<QWidget *>(1);
    int calls = 0;
    QWidget *called = nullptr;
    // Both forms are put on the same view, one writing a binding and one calling a function, and
    // neither may displace the other.
    wndAccessor(a.view,
        Vodoziriru::Flow::Binding<QWidget *> { [&] { return bound; }, [&](QWidget *w) { bound = w; } });
    wndAccessor(a.view, [&](QWidget *w) {
        ++calls;
        called = w;
    });
    QCoreApplication::processEvents();
    QCOMPARE(calls, 0);
    a.top.show();
    QCOMPARE(bound, reinterpret_cast<QWidget *>(1)); // one turn later, not during show()
    QTRY_COMPARE(calls, 1);
    QCOMPARE(bound, &a.top);
    QCOMPARE(called, &a.top);
    b.top.show();
    a.view->setParent(&b.top);
    // setParent() hides a widget, so it must be shown again. Even then the move to another window
    // brings no second report.
    a.view->show();
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
    QCOMPARE(bound, &a.top);

    // A view hidden again before the read is reported as in no window.
    Window c;
    int cCalls = 0;
    wndAccessor(c.view, [&](QWidget *) { ++cCalls; });
    // Starts out as the window, so that finding null later proves the binding was written.
    QWidget *cBound = &c.top;
    wndAccessor(c.view,
        Vodoziriru::Flow::Binding<QWidget *> { [&] { return cBound; }, [&](QWidget *w) { cBound = w; } });
    c.top.show();
    // Hidden before the event loop runs, so the read put off by show() finds the view in no
    // window. The binding then gets null, while the function is not called.
    c.top.hide();
    QTRY_COMPARE(cBound, static_cast<QWidget *>(nullptr));
    QCOMPARE(cCalls, 0);
}

void tst_KeyboardEventMonitor::eachWindowSeesItsOwnKeys()
{
    Window a, b;
    QList<KeyboardEvent> seenA, seenB;
    KeyboardEventMonitor *monitorA = monitorInto(a, seenA, false);
    monitorInto(b, seenB, false);
    a.top.show();
    b.top.show();
    QTRY_VERIFY(monitorA->isMonitoring());
    QTRY_COMPARE(monitorA->window(), &a.top);
    QTest::keyClick(a.edit, Qt::Key_Escape);
    QTest::keyClick(a.edit, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(a.edit, Qt::Key_X);
    const QList<KeyboardEvent> downs = keyDowns(seenA);
    QCOMPARE(downs.size(), 3);
    // Escape gives 1 event, Ctrl+K gives 3 (Ctrl down, K, Ctrl up) and X gives 1: 5 in all, of
    // which 3 are key presses.
    QCOMPARE(seenA.size(), 5);
    QCOMPARE(seenB.size(), 0);
    QCOMPARE(downs[0].keyCode, KeyCode::escape);
    QCOMPARE(downs[1].keyCode, KeyCode::k);
    QVERIFY(downs[1].modifierFlags.containsOnly(ModifierFlags::command));
    QCOMPARE(downs[2].characters, QStringLiteral("x"));
    QCOMPARE(a.edit->text(), QStringLiteral("x"));
    // Sent directly, since a modifier pressed alone must arrive as flagsChanged although Qt
    // reports it as a key press.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(a.edit, &shift);
    QCOMPARE(seenA.last().type, KeyboardEventType::flagsChanged);
    QCOMPARE(seenA.last().keyCode, KeyCode::shift);
}

void tst_KeyboardEventMonitor::swallowedKeyNeverReachesAShortcut_data()
{
    QTest::addColumn<bool>("swallow");
    QTest::newRow("swallowed") << true;
    QTest::newRow("passed") << false;
}

void tst_KeyboardEventMonitor::swallowedKeyNeverReachesAShortcut()
{
    QFETCH(bool, swallow);
    Window w;
    QList<KeyboardEvent> seen;
    KeyboardEventMonitor *monitor = monitorInto(w, seen, swallow);
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_K), &w.top);
    QSignalSpy fired(shortcut, &QShortcut::activated);
    w.top.show();
    w.top.activateWindow();
    // A shortcut fires just in the active window; without this wait the "passed" row could fail
    // for want of activation.
    QVERIFY(QTest::qWaitForWindowActive(&w.top));
    QTRY_VERIFY(monitor->isMonitoring());
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(keyDowns(seen).size(), 1); // decided once, though offered as override and as press
    QCOMPARE(fired.size(), swallow ? 0 : 1);
    QTest::keyClick(w.edit, Qt::Key_Q);
    QCOMPARE(keyDowns(seen).size(), 2);
    // Plain typing obeys the same decision: a swallowed Q leaves the field empty.
    QCOMPARE(w.edit->text(), swallow ? QString() : QStringLiteral("q"));
}

void tst_KeyboardEventMonitor::hiddenViewStopsListening()
{
    Window w;
    QList<KeyboardEvent> seen;
    KeyboardEventMonitor *monitor = monitorInto(w, seen, false);
    w.top.show();
    QTRY_VERIFY(monitor->isMonitoring());
    w.view->hide();
    // Hiding stops the monitor at once, and showing the view again restarts it at once; just the
    // first start is waited for.
    QVERIFY(!monitor->isMonitoring());
    QTest::keyClick(w.edit, Qt::Key_X);
    QVERIFY(seen.isEmpty());
    w.view->show();
    QVERIFY(monitor->isMonitoring());
    QTest::keyClick(w.edit, Qt::Key_X);
    // Exactly 1: the X typed while the view was hidden is not delivered afterwards.
    QCOMPARE(seen.size(), 1);
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_KeyboardEventMonitor)
#include "tst_KeyboardEventMonitor.moc"
