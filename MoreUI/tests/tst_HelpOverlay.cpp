/*
 * Checks the help bubble that appears over a view while chosen modifier keys are held. Key events
 * go into the window; HelpOverlayManager works out from them whether help is showing, and
 * HelpOverlayModifier creates, places, fades and removes the bubble. Most tests use a Fixture with
 * its own manager and a manual clock, so they share no state and fades go only as far as the clock
 * is moved. The last test goes through the shared manager instead.
 */
#include "MoreUI/Helpers/HelpBubble.h"
#include "MoreUI/Helpers/HelpOverlayModifier.h"
#include "MoreUI/Painting/AnimationSwitch.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>
#include <QWindow>

using namespace MoreUI;

namespace {

// One key event into the window, as the platform delivers it; `held` are the
// modifiers the event reports.
void sendKey(QWidget *window, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers held = {})
{
    QKeyEvent event(type, key, held);
    // Sent to the QWindow and not to a widget, so the event takes the route of real input. The
    // widget must have been shown, or it has no window handle yet.
    QCoreApplication::sendEvent(window->windowHandle(), &event);
}

// A window with one 100 x 40 view at (200, 100) carrying a help bubble.
struct Fixture
{
    // The manager and the clock are declared before the overlay, which receives them when it is
    // built. Members are destroyed in reverse order, so both also outlive the window and its view.
    HelpOverlayManager manager;
    ManualAnimationClock clock;
    QWidget window;
    QWidget *view = new QWidget(&window);
    QLabel *tooltip = new QLabel(QStringLiteral("Start the timer"));
    HelpOverlayModifier *overlay;

    explicit Fixture(Qt::Alignment alignment = Qt::AlignTop, QPointF offset = {})
        : overlay(new HelpOverlayModifier(view, alignment, offset, tooltip, manager, clock))
    {
        window.resize(500, 300);
        view->setGeometry(200, 100, 100, 40);
        window.show();
    }

    void press(Qt::Key key, Qt::KeyboardModifiers held = {}) { sendKey(&window, QEvent::KeyPress, key, held); }
    void release(Qt::Key key, Qt::KeyboardModifiers held = {}) { sendKey(&window, QEvent::KeyRelease, key, held); }
    // Gives 0 when there is no bubble. The cast relies on the bubble carrying an opacity effect,
    // also when animations are off.
    double opacity() const
    {
        auto *bubble = overlay->shownBubble();
        return bubble ? static_cast<QGraphicsOpacityEffect *>(bubble->graphicsEffect())->opacity() : 0;
    }
};

} // namespace

class tst_HelpOverlay : public QObject
{
    Q_OBJECT
private slots:
    void holdingAltFadesTheBubbleInAndOut();
    void exactlyTheChosenModifiersCountAsSeen();
    void changingTheModifiersReplacesTheWatch();
    void noModifiersShowOnAnyModifierKey();
    void disabledHelpShowsNothing();
    void placement_data();
    void placement();
    void textBubblesAreNeverCut();
};

void tst_HelpOverlay::holdingAltFadesTheBubbleInAndOut()
{
    Fixture f;
    QVERIFY(!f.overlay->shownBubble());
    f.press(Qt::Key_A); // not a modifier key
    QVERIFY(!f.manager.isShowing());
    f.press(Qt::Key_Alt);
    QVERIFY(f.manager.isShowing());
    QVERIFY(f.overlay->shownBubble());
    // The bubble belongs to the window: as a child of the view it would be clipped to the view's
    // 100 x 40 area.
    QCOMPARE(f.overlay->shownBubble()->parentWidget(), &f.window);
    QCOMPARE(f.opacity(), 0.0);
    f.clock.advance(0.06);
    // A fade lasts at most 0.12 s, so 0.06 s is about the middle. The wait lets a frame apply the
    // new time, and as the clock stands still meanwhile, the value cannot run past the range.
    QTRY_VERIFY(f.opacity() > 0.3 && f.opacity() < 0.7);
    f.clock.advance(0.06);
    QTRY_COMPARE(f.opacity(), 1.0);
    // The release event still reports Alt as held, so the manager has to take the released key out
    // itself.
    f.release(Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(!f.manager.isShowing());
    QVERIFY(f.overlay->shownBubble()); // fading out
    f.clock.advance(0.12);
    QTRY_VERIFY(!f.overlay->shownBubble());
}

void tst_HelpOverlay::exactlyTheChosenModifiersCountAsSeen()
{
    Fixture f;
    f.press(Qt::Key_Shift);
    // Likewise a press does not yet report its own key: only Shift is given here, and Alt must be
    // added to it.
    f.press(Qt::Key_Alt, Qt::ShiftModifier);
    QVERIFY(f.manager.isShowing()); // the chosen set is held, among others
    QVERIFY(!f.manager.shownAtLeastOnce());
    f.release(Qt::Key_Shift, Qt::ShiftModifier | Qt::AltModifier);
    QVERIFY(f.manager.isShowing());
    QVERIFY(f.manager.shownAtLeastOnce()); // Alt alone is left
    f.release(Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(!f.manager.isShowing());
    QVERIFY(f.manager.shownAtLeastOnce()); // never reset
}

void tst_HelpOverlay::changingTheModifiersReplacesTheWatch()
{
    Fixture f;
    // Set after the overlay was built, so the new choice must take effect on a running manager.
    f.manager.flagsToReact = Qt::ControlModifier;
    f.press(Qt::Key_Alt);
    QVERIFY(!f.manager.isShowing());
    f.release(Qt::Key_Alt, Qt::AltModifier);
    f.press(Qt::Key_Control);
    QVERIFY(f.manager.isShowing());
    f.release(Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(!f.manager.isShowing());
}

void tst_HelpOverlay::noModifiersShowOnAnyModifierKey()
{
    Fixture f;
    // The empty set is part of whatever is held, so the first modifier key shows the help, and
    // letting go does not hide it.
    f.manager.flagsToReact = Qt::KeyboardModifiers();
    f.press(Qt::Key_Shift);
    QVERIFY(f.manager.isShowing());
    QVERIFY(!f.manager.shownAtLeastOnce());
    f.release(Qt::Key_Shift, Qt::ShiftModifier);
    QVERIFY(f.manager.isShowing());
    QVERIFY(f.manager.shownAtLeastOnce()); // nothing held is exactly the empty set
}

void tst_HelpOverlay::disabledHelpShowsNothing()
{
    Fixture f;
    // Without animations the bubble is at full opacity or gone at once, and no clock steps are
    // needed.
    setAnimationsDisabled(&f.window);
    f.manager.helpEnabled = false;
    f.press(Qt::Key_Alt);
    QVERIFY(f.manager.isShowing()); // the keys are still followed
    QVERIFY(!f.overlay->shownBubble());
    f.manager.helpEnabled = true;
    // Alt is still down, so enabling help brings the bubble up without a new key press.
    QVERIFY(f.overlay->shownBubble());
    QCOMPARE(f.opacity(), 1.0);
    f.manager.helpEnabled = false; // gone at once, no fade
    QVERIFY(!f.overlay->shownBubble());
}

void tst_HelpOverlay::placement_data()
{
    // The view is (200, 100, 100 x 40); the bubble 60 x 20.
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPoint>("topLeft");
    // Above the view, the bubble's bottom edge touches the view's top: 100 - 20 = 80. At the sides
    // it overlaps the view by 15: 155 + 60 = 215 against the left edge at 200, and 300 - 15 = 285
    // on the right.
    QTest::newRow("top leading") << int(Qt::AlignTop | Qt::AlignLeft) << QPointF() << QPoint(155, 80);
    // A missing horizontal or vertical part means centred: the view's middle is at x = 250, and
    // 250 - 30 = 220.
    QTest::newRow("top") << int(Qt::AlignTop) << QPointF() << QPoint(220, 80);
    QTest::newRow("top trailing") << int(Qt::AlignTop | Qt::AlignRight) << QPointF() << QPoint(285, 80);
    QTest::newRow("leading") << int(Qt::AlignLeft) << QPointF() << QPoint(155, 110);
    QTest::newRow("trailing") << int(Qt::AlignRight | Qt::AlignVCenter) << QPointF() << QPoint(285, 110);
    QTest::newRow("bottom leading") << int(Qt::AlignBottom | Qt::AlignLeft) << QPointF() << QPoint(155, 140);
    QTest::newRow("bottom") << int(Qt::AlignBottom | Qt::AlignHCenter) << QPointF() << QPoint(220, 140);
    QTest::newRow("bottom trailing") << int(Qt::AlignBottom | Qt::AlignRight) << QPointF()
                                     << QPoint(285, 140);
    // The offset is added last: centred, the bubble would be at (220, 110), and (5, -7) moves it
    // to (225, 103).
    QTest::newRow("centre, with the caller's offset")
        << int(Qt::AlignCenter) << QPointF(5, -7) << QPoint(225, 103);
    QTest::newRow("top, with the caller's offset") << int(Qt::AlignTop) << QPointF(0, -4) << QPoint(220, 76);
}

void tst_HelpOverlay::placement()
{
    QFETCH(int, alignment);
    QFETCH(QPointF, offset);
    Fixture f(Qt::Alignment(alignment), offset);
    // The geometry is worked out for a given size, so no key has to be pressed and the label's own
    // size plays no part.
    QTEST(f.overlay->bubbleGeometry(QSize(60, 20)).topLeft(), "topLeft");
}

void tst_HelpOverlay::textBubblesAreNeverCut()
{
    QWidget window;
    auto *view = new QWidget(&window);
    view->setGeometry(10, 10, 20, 20);
    setAnimationsDisabled(&window);
    window.show();
    // The text holds markup and a line break: the tags must appear as typed, while the break must
    // give a second line.
    const QString text = QStringLiteral("Hold <b>Alt</b> to see what each control does\nshort");
    HelpOverlayModifier *overlay = helpOverlay(view, Qt::AlignCenter, {}, text); // on the shared manager
    sendKey(&window, QEvent::KeyPress, Qt::Key_Alt);
    HelpBubble *bubble = overlay->shownBubble();
    QVERIFY(bubble);
    auto *label = qobject_cast<QLabel *>(bubble->content());
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QCOMPARE(label->size(), label->sizeHint()); // two lines at their full width, whatever the view's size
    QVERIFY(label->height() >= 2 * label->fontMetrics().height());
    sendKey(&window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(!overlay->shownBubble());
}

QTEST_MAIN(tst_HelpOverlay)
#include "tst_HelpOverlay.moc"
