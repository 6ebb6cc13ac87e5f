/*
 * Tests popover windows and the buttons that open them: focus, placement, colours, and the ways
 * they close. AnchorWindow supplies an active host window with a focused field, and form()
 * supplies the content, either as a widget or as a factory for the buttons. Closing a popover also
 * deletes it, so the tests watch it through QPointer and wait for that to become null. The fade
 * tests use a manual clock and move it themselves.
 */
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Popover/CustomPopoverWindow.h"
#include "MoreUI/Popover/CustomPopoverWindowController.h"
#include "MoreUI/Popover/PopoverButt.h"
#include "MoreUI/Popover/PopoverButtSimple.h"
#include "MoreUI/Popover/PopoverWindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace MoreUI;

namespace {

// Returns a new widget without a parent on each call, so it can serve as a factory. The fixed size
// of 160 x 60 lets tests work out the popover's size, and the object name lets them find the
// field.
QWidget *form()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Name")));
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("field"));
    layout->addWidget(field);
    content->setFixedSize(160, 60);
    return content;
}

// A window with a focused field of its own and a button to anchor popovers to.
struct AnchorWindow
{
    QWidget window;
    QLineEdit *own = new QLineEdit(&window);
    QWidget *spot = new QWidget(&window);

    AnchorWindow()
    {
        window.setGeometry(300, 300, 300, 200);
        own->setGeometry(10, 10, 120, 24);
        spot->setGeometry(100, 80, 60, 24);
        window.show();
        window.activateWindow();
        own->setFocus();
    }
};

} // namespace

class tst_Popover : public QObject
{
    Q_OBJECT
private slots:
    void fieldTakesFocusAfterShowingAndEscapeGivesItBack();
    void sizedFromContentBesideTheAnchor();
    void buttFollowsTheOwnersValue();
    void buttBackdropFollowsTheScheme_data();
    void buttBackdropFollowsTheScheme();
    void simpleButtonTogglesAndDimsWhenDisabled();
    void fadeOutClosesAfterHalfASecond();
    void customWindowClosesWhenAnotherWindowActivates();
};

void tst_Popover::fieldTakesFocusAfterShowingAndEscapeGivesItBack()
{
    AnchorWindow host;
    // The host's field must really have the focus first, otherwise the check that Escape gives it
    // back would prove nothing.
    QTRY_VERIFY(host.own->hasFocus());
    QPointer popover = new PopoverWindow(form(), host.spot);
    popover->popUp(Qt::TopEdge);
    auto *field = popover->findChild<QLineEdit *>(QStringLiteral("field"));
    // Must follow popUp() with no event processing between, or the field could already have taken
    // the focus.
    QVERIFY(!field->hasFocus()); // only one turn of the event loop later
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(!popover);
    QTRY_VERIFY(host.own->hasFocus());
}

// With the arrow on its top edge, the popover hangs below the anchor. The arrow adds its length to
// the height and pushes the content down by the same amount, while the margin applies on all four
// sides.
void tst_Popover::sizedFromContentBesideTheAnchor()
{
    AnchorWindow host;
    auto *popover = new PopoverWindow(form(), host.spot);
    popover->popUp(Qt::TopEdge);
    const int margin = PopoverWindow::contentMargin;
    QCOMPARE(popover->size(), QSize(160 + 2 * margin, 60 + 2 * margin + PopoverWindow::arrowLength));
    QCOMPARE(popover->content()->geometry(), QRect(margin, PopoverWindow::arrowLength + margin, 160, 60));
    const QRect anchor(host.spot->mapToGlobal(QPoint(0, 0)), host.spot->size());
    // QRect::bottom() is the last row inside the rectangle, so adding 1 makes the popover touch
    // the anchor without gap or overlap.
    QCOMPARE(popover->geometry().top(), anchor.bottom() + 1);
    QCOMPARE(popover->geometry().center().x(), anchor.center().x());
    popover->close();
}

// The published value and the popover follow each other both ways. Setting the value opens or
// closes the popover, Escape writes false back, and a click on the button writes true.
void tst_Popover::buttFollowsTheOwnersValue()
{
    AnchorWindow host;
    Vodoziriru::Published<bool> shown(nullptr, false);
    PopoverButt button(Qt::BottomEdge, shown, &form, &host.window);
    button.show();
    QVERIFY(button.layout()->isEmpty()); // the unlabelled form
    shown = true;
    // Checked without waiting: the popover must be open as soon as the assignment returns.
    QVERIFY(button.popover() && button.popover()->isVisible());
    QCOMPARE(button.popover()->arrowEdge(), Qt::BottomEdge);
    QVERIFY(button.popover()->isTinted());
    QTest::keyClick(button.popover(), Qt::Key_Escape);
    QCOMPARE(shown.get(), false);
    button.click();
    QCOMPARE(shown.get(), true);
    QVERIFY(button.popover());
    QPointer popover = button.popover();
    shown = false;
    QTRY_VERIFY(!popover);
}

void tst_Popover::buttBackdropFollowsTheScheme_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("grey");
    // The opaque menu tint under grey 25 % and white 50 % or black 30 %.
    QTest::newRow("light") << int(ColorScheme::light) << 236;
    QTest::newRow("dark") << int(ColorScheme::dark) << 43;
}

void tst_Popover::buttBackdropFollowsTheScheme()
{
    QFETCH(int, scheme);
    QFETCH(int, grey);
    AnchorWindow host;
    // Set on the host before the button exists, because the popover opens as soon as the button is
    // created.
    setColorScheme(&host.window, ColorScheme(scheme));
    // Starts as true, so the button opens its popover without a click.
    Vodoziriru::Published<bool> shown(nullptr, true);
    PopoverButt button(
        Qt::TopEdge, shown, [] { return new QLabel(QStringLiteral("Open")); }, &form, &host.window);
    QVERIFY(button.popover());
    const QImage image = button.popover()->grab().toImage();
    // Taken near the bottom edge, away from the arrow at the top. The red channel is enough
    // because the expected colour is a grey, and the tolerance of 3 leaves room for rounding in
    // the blending.
    const QColor sample = image.pixelColor(image.width() / 2, image.height() - 3);
    QVERIFY2(qAbs(sample.red() - grey) <= 3, qPrintable(sample.name()));
}

void tst_Popover::simpleButtonTogglesAndDimsWhenDisabled()
{
    AnchorWindow host;
    PopoverButtSimple button([] { return new QLabel(QStringLiteral("Help")); }, &form, &host.window);
    button.setGeometry(150, 120, 80, 26);
    button.show();
    QCOMPARE(button.opacity(), 1.0);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isPresented());
    QPointer popover = button.popover();
    // The click on the button reaches the open popover, which closes and
    // keeps the click from opening it again.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTRY_VERIFY(!popover);
    QVERIFY(!button.isPresented());

    // Disabling the window also disables its children, so the button dims without being addressed
    // itself, and the next click must not open anything.
    host.window.setEnabled(false);
    QCOMPARE(button.opacity(), 0.6);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isPresented());
}

void tst_Popover::fadeOutClosesAfterHalfASecond()
{
    ManualAnimationClock clock;
    CustomPopoverWindowController controller(form(), nullptr, clock);
    controller.showWindow(QPoint(100, 100));
    QPointer window = controller.window();
    QVERIFY(window->isVisible());
    controller.fadeOutAndClose();
    clock.advance(0.25);
    // At 0.25 s the fade is half done, so the opacity must lie well between its two ends. The wide
    // limits avoid depending on the exact curve.
    QTRY_VERIFY(window->windowOpacity() < 0.9 && window->windowOpacity() > 0.1);
    QVERIFY(window->isVisible());
    // Brings the total to 0.51 s, just past the end of the fade.
    clock.advance(0.26);
    QTRY_VERIFY(!window);

    // The controller outlives its window, so it must cope with a late call.
    controller.fadeOutAndClose(); // no window left: nothing happens
    QVERIFY(!controller.window());
}

// Losing activation must close the window at once. With the clock at rest, a close that went
// through the fade would leave it open and the test would time out.
void tst_Popover::customWindowClosesWhenAnotherWindowActivates()
{
    ManualAnimationClock clock; // never moves: a fade would never end
    CustomPopoverWindowController controller(form(), nullptr, clock);
    controller.showWindow(QPoint(100, 100));
    QPointer window = controller.window();
    // The window has to be active first, since otherwise activating the other one would take
    // nothing away from it.
    QTRY_VERIFY(window->isActiveWindow());
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!window);
}

QTEST_MAIN(tst_Popover)
#include "tst_Popover.moc"
