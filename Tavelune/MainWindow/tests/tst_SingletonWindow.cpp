/*
 * Checks how a slot holds one window at a time: attaching, closing by Escape or Ctrl+W, and
 * letting go. Attaching gives the slot a window and an optional handler, which runs once when that
 * window closes, is replaced or is detached. Closing may finish after the key press has returned,
 * so the tests wait with QTRY macros, or process pending events before checking that nothing more
 * happened. Key tests activate the window first, since the slot acts on Escape just for the active
 * one.
 */
#include "Tavelune/MainWindow/SingletonWindow.h"

#include "MoreUI/Popover/PopoverWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Tavelune;

namespace {

// A window that notes the Escape presses it receives.
class Window final : public QWidget
{
public:
    // Stays at 0 when the slot takes the key before it gets here, so it tells a swallowed press
    // from one passed on.
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
    }
};

// The window system may activate a window some time after the request, hence the wait. A timeout
// marks the test as failed but returns from this helper alone.
void activate(QWidget &window)
{
    window.show();
    window.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

} // namespace

class tst_SingletonWindow : public QObject
{
    Q_OBJECT
private slots:
    void escapeClosesTheActiveWindowOnly();
    void withoutEscapeTheWindowGetsTheKey();
    void escapeInAPopoverClosesThePopoverOnly();
    void attachingASecondWindowLetsTheFirstGo();
    void closingEmptiesTheSlotOnce();
    void ctrlWClosesTheWindow_data();
    void ctrlWClosesTheWindow();
};

void tst_SingletonWindow::escapeClosesTheActiveWindowOnly()
{
    SingletonWindow slot(QStringLiteral("Shortcuts"), true);
    int closed = 0;
    Window window;
    Window other;
    window.setWindowTitle(QStringLiteral("Keyboard shortcuts"));
    slot.attach(&window, [&] { ++closed; });
    QVERIFY(slot.hasEscapeMonitor());
    // Read as a window frame named by its title.
    QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(&window);
    QCOMPARE(frame->role(), QAccessible::Window);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Keyboard shortcuts"));

    activate(other);
    QTest::keyClick(&other, Qt::Key_Escape);
    // Gives a close that was put off the chance to run, so that the slot still holding its window
    // means something.
    QCoreApplication::processEvents();
    QCOMPARE(other.escapes, 1); // passed on
    QCOMPARE(slot.window(), &window);

    activate(window);
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(window.escapes, 0); // swallowed
    QTRY_VERIFY(!window.isVisible());
    QTRY_COMPARE(closed, 1);
    QVERIFY(!slot.window());
    QVERIFY(!slot.hasEscapeMonitor());
    // Another round of events would bring out a second call of the handler.
    QCoreApplication::processEvents();
    QCOMPARE(closed, 1);
}

void tst_SingletonWindow::withoutEscapeTheWindowGetsTheKey()
{
    SingletonWindow slot(QStringLiteral("Settings"), false);
    Window window;
    slot.attach(&window);
    QVERIFY(!slot.hasEscapeMonitor());
    activate(window);
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(window.escapes, 1);
    QVERIFY(window.isVisible());
    QCOMPARE(slot.window(), &window);
}

// The popover of a picture in What's New: Escape closes it, and the window
// stays, attached, with the focus back on the button that opened it.
void tst_SingletonWindow::escapeInAPopoverClosesThePopoverOnly()
{
    SingletonWindow slot(QStringLiteral("WhatsNew"), true);
    Window window;
    auto *opener = new QPushButton(QStringLiteral("Show picture"), &window);
    opener->setFocusPolicy(Qt::TabFocus);
    slot.attach(&window);
    activate(window);
    opener->setFocus(Qt::TabFocusReason);
    auto *picture = new QLabel(QStringLiteral("Picture"));
    // A QLabel has no focus policy of its own. With this one the picture can take the focus in the
    // popover, and the Escape below is sent once it has it.
    picture->setFocusPolicy(Qt::TabFocus);
    // The QPointer turns null when the popover is deleted, which is what the wait after Escape
    // looks for.
    QPointer popover = new MoreUI::PopoverWindow(picture, opener);
    popover->popUp();
    QTRY_VERIFY(picture->hasFocus());
    QTest::keyClick(picture, Qt::Key_Escape);
    QTRY_VERIFY(!popover);
    QCoreApplication::processEvents();
    QVERIFY(window.isVisible());
    QCOMPARE(slot.window(), &window);
    QTRY_VERIFY(opener->hasFocus());
    // With the popover gone, the next Escape belongs to the window again.
    QTest::keyClick(opener, Qt::Key_Escape);
    QTRY_VERIFY(!window.isVisible());
}

void tst_SingletonWindow::attachingASecondWindowLetsTheFirstGo()
{
    SingletonWindow slot(QStringLiteral("WhatsNew"), true);
    QStringList handlers;
    Window first;
    Window second;
    first.show();
    slot.attach(&first, [&] { handlers << QStringLiteral("first"); });
    // Replacing the window runs the first handler at once, within attach, but leaves the first
    // window open.
    slot.attach(&second, [&] { handlers << QStringLiteral("second"); });
    QCOMPARE(handlers, QStringList { QStringLiteral("first") });
    QVERIFY(first.isVisible());
    QCOMPARE(slot.window(), &second);

    // The slot no longer follows this window, so closing it neither empties the slot nor runs its
    // handler again.
    first.close();
    QCoreApplication::processEvents();
    QCOMPARE(slot.window(), &second);
    QCOMPARE(handlers, QStringList { QStringLiteral("first") });
}

void tst_SingletonWindow::closingEmptiesTheSlotOnce()
{
    SingletonWindow slot(QStringLiteral("ThirdPartyComponents"), false);
    slot.detach(); // empty: nothing happens

    int closed = 0;
    auto window = std::make_unique<Window>();
    window->show();
    // The handler may open the next window in the same slot.
    slot.attach(window.get(), [&] {
        // The slot must already be empty here, or a window attached by the handler would be lost
        // when the slot is cleared.
        ++closed;
        QVERIFY(!slot.window());
    });
    window->close();
    QTRY_COMPARE(closed, 1);
    QVERIFY(!slot.window());
    // The handler went with the closed window, so detaching now must not run it a second time.
    slot.detach();
    QCOMPARE(closed, 1);

    Window refusing;
    slot.attach(&refusing, [&] { ++closed; });
    refusing.show();
    QCloseEvent refused;
    refused.ignore();
    // Sending the event does not hide the window; QWidget::close() does that as a separate step.
    // The slot must not take the event alone as proof of closing.
    QCoreApplication::sendEvent(&refusing, &refused);
    QCoreApplication::processEvents();
    QCOMPARE(slot.window(), &refusing); // still open: still attached
}

// Ctrl+W closes the slot's window wherever its focus is, with Escape or without.
void tst_SingletonWindow::ctrlWClosesTheWindow_data()
{
    QTest::addColumn<bool>("closesOnEscape");
    QTest::addColumn<QString>("focus");
    // Two Escape settings times three focus places give six rows, named like "Escape closes,
    // field".
    for (const bool escape : { false, true }) {
        for (const char *focus : { "field", "button", "window" })
            QTest::addRow("%s, %s", escape ? "Escape closes" : "Escape passed on", focus) << escape << focus;
    }
}

void tst_SingletonWindow::ctrlWClosesTheWindow()
{
    QFETCH(bool, closesOnEscape);
    QFETCH(QString, focus);
    SingletonWindow slot(QStringLiteral("Settings"), closesOnEscape);
    int closed = 0;
    Window window;
    auto *field = new QLineEdit(QStringLiteral("name"), &window);
    auto *button = new QPushButton(QStringLiteral("Add"), &window);
    button->move(0, 40);
    slot.attach(&window, [&] { ++closed; });
    slot.attach(&window, [&] { ++closed; }); // attached again: one shortcut still
    // Attaching again may have run the first handler, so the count restarts before the key press.
    closed = 0;
    activate(window);
    QWidget *focused = focus == u"field" ? static_cast<QWidget *>(field)
        : focus == u"button"             ? static_cast<QWidget *>(button)
                                         : &window;
    focused->setFocus();
    // Two shortcuts on the same keys would be ambiguous to Qt and would not activate normally, so
    // a leftover from the first attach would show here.
    QTest::keyClick(focused, Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(!window.isVisible());
    QTRY_COMPARE(closed, 1);
    QVERIFY(!slot.window());
    // The shortcut must win over the line edit without changing its text.
    QCOMPARE(field->text(), QStringLiteral("name"));
}

QTEST_MAIN(tst_SingletonWindow)
#include "tst_SingletonWindow.moc"
