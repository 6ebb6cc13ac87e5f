/*
 * Checks how Escape is routed when several handlers live in one or more windows. Handlers sit in a
 * registry with one stack per window, and the one added last in a window gets the key. Creating,
 * activating or showing a handler's host puts it on the stack; deactivating, hiding or deleting
 * takes it off. The tests look at the stacks directly and also send real key events, and the last
 * one covers a close button that can join in.
 */
#include "ButtonTestKit.h"

#include "MoreUI/Helpers/CornerCloseButton.h"
#include "MoreUI/Helpers/EscapeKeyHandler.h"
#include "MoreUI/Helpers/EscapeRegistry.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace MoreUI;

class tst_EscapeKeyHandler : public QObject
{
    Q_OBJECT
private slots:
    void registryKeepsOneStackPerWindow();
    void latestHandlerOfAWindowTakesEscape();
    void repeatsOtherKeysAndOtherWindowsPass();
    void inactiveHandlerIsAbsent();
    void textEditingKeepsEscapeWhenAsked_data();
    void textEditingKeepsEscapeWhenAsked();
    void hiddenHostLeavesTheStack();
    void closeButtonLooksAndEscape();
};

namespace {

struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&top);
        layout->addWidget(panel = new QWidget);
        layout->addWidget(edit = new QLineEdit);
        top.resize(300, 200);
        top.show();
    }
    // Owns the panel and the edit: the layout is installed on this widget, so adding them makes
    // them its children. The two raw pointers below need no delete.
    QWidget top;
    QWidget *panel;
    QLineEdit *edit;
};

void pressEscape(QWidget *target, bool repeat = false)
{
    if (!repeat) {
        QTest::keyClick(target, Qt::Key_Escape);
        return;
    }
    // The last argument marks the press as an auto-repeat, which QTest::keyClick has no way to do,
    // so the event is built and sent by hand.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(target, &press);
}

} // namespace

void tst_EscapeKeyHandler::registryKeepsOneStackPerWindow()
{
    // A registry of its own keeps this test apart from the shared one that the handlers use.
    EscapeRegistry registry;
    QWidget w1, w2;
    // The integers serve as identities: their addresses are the handler ids, and their values are
    // never read.
    int a = 0, b = 0;
    registry.push(&a, &w1);
    registry.push(&b, &w1);
    registry.push(&a, &w2);
    QVERIFY(registry.isTop(&b, &w1));
    // Pushing an id that is already in the stack moves it to the top and leaves no duplicate, so {
    // a, b } becomes { b, a }.
    registry.push(&a, &w1);
    QCOMPARE(registry.stack(&w1), (std::vector<EscapeRegistry::HandlerId> { &b, &a }));
    registry.pop(&a, &w1);
    registry.pop(&b, &w1);
    QVERIFY(registry.stack(&w1).empty());
    QVERIFY(!registry.isTop(&b, &w1));
    QVERIFY(registry.isTop(&a, &w2));
    // A null window matches no stack, so the entry under w2 has to survive.
    registry.pop(&a, nullptr);
    QVERIFY(registry.isTop(&a, &w2));
}

void tst_EscapeKeyHandler::latestHandlerOfAWindowTakesEscape()
{
    Window window;
    QStringList ran;
    auto *first = onEscKeyPress(window.panel, true, true, [&] { ran << "panel"; });
    auto *second = onEscKeyPress(&window.top, true, true, [&] { ran << "window"; });
    // The stack is ordered oldest first, which puts the handler that gets the key at the back.
    QCOMPARE(EscapeRegistry::shared().stack(&window.top),
        (std::vector<EscapeRegistry::HandlerId> { first, second }));
    pressEscape(window.panel);
    QCOMPARE(ran, QStringList { "window" });
    // Deleting a handler takes its entry with it, so the one beneath becomes the top and runs on
    // the next press.
    delete second;
    pressEscape(window.panel);
    QCOMPARE(ran, (QStringList { "window", "panel" }));
    delete first;
    QVERIFY(EscapeRegistry::shared().stack(&window.top).empty());
}

void tst_EscapeKeyHandler::repeatsOtherKeysAndOtherWindowsPass()
{
    Window a, b;
    int ran = 0;
    onEscKeyPress(a.panel, true, false, [&] { ++ran; });
    QSignalSpy edits(a.edit, &QLineEdit::textEdited);
    pressEscape(a.panel, true);
    // The letter must arrive in the line edit even though the window has an Escape handler. The
    // single textEdited signal counted below confirms it.
    QTest::keyClick(a.edit, Qt::Key_X);
    pressEscape(b.panel);
    QCOMPARE(ran, 0);
    QCOMPARE(edits.size(), 1);
    pressEscape(a.panel);
    QCOMPARE(ran, 1);
}

void tst_EscapeKeyHandler::inactiveHandlerIsAbsent()
{
    Window window;
    int ran = 0;
    auto *handler = onEscKeyPress(window.panel, false, false, [&] { ++ran; });
    QVERIFY(!handler->isListening());
    // An inactive handler is not merely skipped when the key arrives: it has no entry, so it
    // cannot block an older handler beneath it.
    QVERIFY(EscapeRegistry::shared().stack(&window.top).empty());
    pressEscape(window.panel);
    QCOMPARE(ran, 0);
    handler->setActive(true);
    QVERIFY(EscapeRegistry::shared().isTop(handler, &window.top));
    pressEscape(window.panel);
    QCOMPARE(ran, 1);
    handler->setActive(false);
    QVERIFY(EscapeRegistry::shared().stack(&window.top).empty());
}

void tst_EscapeKeyHandler::textEditingKeepsEscapeWhenAsked_data()
{
    QTest::addColumn<bool>("yields");
    QTest::newRow("yields") << true;
    QTest::newRow("takes it") << false;
}

void tst_EscapeKeyHandler::textEditingKeepsEscapeWhenAsked()
{
    QFETCH(bool, yields);
    Window window;
    int ran = 0;
    onEscKeyPress(window.panel, true, yields, [&] { ++ran; });
    window.edit->setFocus();
    // Some platforms do not activate a test window, so it is enough that the edit is the window's
    // focus widget.
    QVERIFY(QTest::qWaitForWindowActive(&window.top) || window.top.focusWidget() == window.edit);
    // The line edit tells whether it saw the key by taking it as an override.
    struct Seen : QObject
    {
        int escapes = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
                ++escapes;
            // Returning false lets the event travel on, so counting does not change what the edit
            // receives.
            return false;
        }
    } seen;
    window.edit->installEventFilter(&seen);
    pressEscape(window.edit);
    // The two checks mirror each other: either the handler ran and the edit saw nothing, or the
    // edit got the key and the handler stayed quiet.
    QCOMPARE(ran, yields ? 0 : 1);
    QCOMPARE(seen.escapes, yields ? 1 : 0);
}

void tst_EscapeKeyHandler::hiddenHostLeavesTheStack()
{
    Window window;
    int ran = 0;
    auto *handler = onEscKeyPress(window.panel, true, false, [&] { ++ran; });
    window.panel->hide();
    QVERIFY(EscapeRegistry::shared().stack(&window.top).empty());
    // Sent to the window because the panel is hidden. After the panel is shown again the same
    // press must run the handler, though the panel itself is not the target.
    pressEscape(&window.top);
    QCOMPARE(ran, 0);
    window.panel->show();
    QVERIFY(EscapeRegistry::shared().isTop(handler, &window.top));
    pressEscape(&window.top);
    QCOMPARE(ran, 1);
}

void tst_EscapeKeyHandler::closeButtonLooksAndEscape()
{
    for (const bool closeOnEsc : { false, true }) {
        Window window;
        int closed = 0;
        CornerCloseButton *button = addCloseBtn(window.panel, 20, 6, closeOnEsc, [&] { ++closed; });
        QCOMPARE(button->geometry(), QRect(6, 6, 20, 20));
        // The button's animation takes its time from this clock, so the pixels depend on the
        // advances below and not on how fast the test runs.
        ManualAnimationClock clock;
        button->setAnimationClock(clock);
        auto pixelAt = [&](QPoint p) { return button->grab().toImage().pixelColor(p); };
        QCOMPARE(pixelAt({ 10, 10 }), QColor(142, 142, 147)); // grey, no cross
        // A hand-made enter event starts the hover without moving the real pointer.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
        QApplication::sendEvent(button, &enter);
        clock.advance(0.075);
        // The point (4, 10) is on the disc but off the cross, so it shows the background fading
        // from grey to red.
        const QColor halfway = pixelAt({ 4, 10 });
        QVERIFY(halfway.red() > 142 && halfway.red() < 255);
        // This brings the total to 0.175 seconds, by which time the fade has to be finished and
        // the final colours exact.
        clock.advance(0.1);
        QCOMPARE(pixelAt({ 4, 10 }), QColor(255, 59, 48));
        QCOMPARE(pixelAt({ 10, 10 }), QColor(0, 0, 0)); // the cross
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(closed, 1);
        pressEscape(window.panel);
        // The mouse click accounts for one close. Escape adds the second when the button was made
        // to listen for it.
        QCOMPARE(closed, closeOnEsc ? 2 : 1);
    }
}

QTEST_MAIN(tst_EscapeKeyHandler)
#include "tst_EscapeKeyHandler.moc"
