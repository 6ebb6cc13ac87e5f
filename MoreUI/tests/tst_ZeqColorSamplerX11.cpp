/*
 * Drives the X11 loupe with real input: a second X connection sends pointer, wheel and key events
 * through XTest while a window of known colours lies on the screen. startRun() opens a run and
 * stores its end in a Picked, whose outer optional means that the run ended and whose inner one
 * holds the colour, or nothing for a cancellation. Events travel through the X server, so cases
 * wait for the effect of one step before they take the next.
 */
#include "MoreUI/ColorPicker/CirclePickerView.h"
#include "MoreUI/Popover/PopoverWindow.h"
#include "MoreUI/ZeqColorSampler/ColorPipetteBtn.h"
#include "MoreUI/ZeqColorSampler/ZeqColorSampler.h"
#include "MoreUI/ZeqColorSampler/ZeqColorSamplerWindow.h"

#include "Vodoziriru/Flow/Published.h"

#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace MoreUI;

namespace {

// The X server's pointer and keyboard, driven as a user would.
class FakeUser
{
public:
    FakeUser()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~FakeUser() { XCloseDisplay(m_display); }

    // Xlib buffers requests, so without the flush the event could stay in this connection. The -1
    // means the screen the pointer is on.
    void moveTo(QPoint at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), 0);
        XFlush(m_display);
    }
    // Sends press and release as one click; Button4 and Button5 act as wheel steps up and down.
    void press(unsigned button)
    {
        XTestFakeButtonEvent(m_display, button, True, 0);
        XTestFakeButtonEvent(m_display, button, False, 0);
        XFlush(m_display);
    }
    void key(KeySym symbol)
    {
        const KeyCode code = XKeysymToKeycode(m_display, symbol);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        XFlush(m_display);
    }

private:
    Display *m_display;
};

// Four fields of known colours side by side, 100 × 100 each, at (100, 100).
class ColourFields : public QWidget
{
public:
    static inline const QList<QColor> colours { QColor(230, 30, 40), QColor(20, 200, 60), QColor(30, 60, 220),
        QColor(250, 250, 250) };

    ColourFields()
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint)
    {
        setGeometry(100, 100, 400, 100);
    }
    // Centre of a field in screen coordinates: index 2 gives (350, 150). This holds because the
    // window bypasses the window manager and stays where setGeometry() put it.
    QPoint field(int index) const { return QPoint(100 + index * 100 + 50, 150); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (int i = 0; i < colours.size(); ++i)
            p.fillRect(i * 100, 0, 100, 100, colours[i]);
        // Local (150, 40) is (250, 140) on the screen.
        p.fillRect(150, 40, 1, 1, Qt::black); // one odd pixel inside the green field
    }
};

using Picked = std::optional<std::optional<QColor>>;

} // namespace

class tst_ZeqColorSamplerX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clickTakesThePixelUnderThePointer();
    void wheelClampsTheZoom();
    void escapeCancelsOtherKeysDoNot();
    void aSecondRunCancelsTheFirst();
    void eyedropperInsideAPopoverPicks();

private:
    void startRun(Picked &picked, ZeqColorSampler::LocationHandler location = nullptr);

    // QTEST_MAIN creates the application before this object, which the widget member needs.
    FakeUser m_user;
    ColourFields m_fields;
};

void tst_ZeqColorSamplerX11::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(ZeqColorSampler::hasX11());
    m_fields.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_fields));
    // Exposed does not mean painted, so the screen itself is read until a field's colour shows up.
    QTRY_COMPARE(
        m_fields.screen()->grabWindow(0).toImage().pixelColor(m_fields.field(2)), ColourFields::colours[2]);
}

// picked is captured by reference and must outlive the run. The window exists as soon as show()
// returns but may become visible later, hence one plain check and one that polls.
void tst_ZeqColorSamplerX11::startRun(Picked &picked, ZeqColorSampler::LocationHandler location)
{
    ZeqColorSampler::show(std::move(location), [&picked](std::optional<QColor> color) { picked = color; });
    QVERIFY(ZeqColorSampler::shared().screenPickerWindow());
    QTRY_VERIFY(ZeqColorSampler::shared().screenPickerWindow()->isVisible());
}

void tst_ZeqColorSamplerX11::clickTakesThePixelUnderThePointer()
{
    m_user.moveTo(m_fields.field(0));
    QTRY_COMPARE(QCursor::pos(), m_fields.field(0));
    Picked picked;
    QList<QColor> followed;
    startRun(picked, [&](const QImage &, const QColor &centre) { followed << centre; });
    ZeqColorSamplerWindow *loupe = ZeqColorSampler::shared().screenPickerWindow();

    m_user.moveTo(QPoint(250, 140)); // the odd pixel
    // The loupe is centred on the pointer, so its corner lands at (188, 78).
    QTRY_COMPARE(loupe->pos(), QPoint(250 - 62, 140 - 62));
    QCOMPARE(followed.back(), QColor(Qt::black));
    // The loupe shows the frozen screens, never itself: its centre is that pixel.
    const QImage shown = loupe->image();
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::black));
    // One image pixel stands for one screen pixel, so a single step right of the centre is already
    // green.
    QCOMPARE(shown.pixelColor(shown.width() / 2 + 1, shown.height() / 2), ColourFields::colours[1]);
    const QString dir = qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::currentPath());
    QTest::qWait(50);
    QVERIFY(
        loupe->screen()->grabWindow(0).copy(QRect(100, 40, 420, 200)).save(QDir(dir).filePath("loupe.png")));

    m_user.moveTo(m_fields.field(2));
    // A click sent before the loupe has followed could take the colour of the old position.
    QTRY_COMPARE(followed.back(), ColourFields::colours[2]);
    m_user.press(Button1);
    QTRY_VERIFY(picked.has_value());
    QCOMPARE(*picked, std::optional(ColourFields::colours[2]));
    // The end of a run must also remove the window and give the pointer its usual shape back.
    QVERIFY(!ZeqColorSampler::shared().screenPickerWindow());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_ZeqColorSamplerX11::wheelClampsTheZoom()
{
    m_user.moveTo(m_fields.field(1));
    Picked picked;
    startRun(picked);
    ZeqColorSamplerWindow *loupe = ZeqColorSampler::shared().screenPickerWindow();
    // The steps are meant to overshoot both limits. Wheel steps are button presses too, and must
    // not end the run as a click does.
    for (int i = 0; i < 20; ++i)
        m_user.press(Button4);
    QTRY_COMPARE(loupe->pixelZoom(), ZeqColorSamplerWindow::maxZoom);
    for (int i = 0; i < 30; ++i)
        m_user.press(Button5);
    QTRY_COMPARE(loupe->pixelZoom(), ZeqColorSamplerWindow::minZoom);
    QCOMPARE(loupe->image().width(), ZeqColorSamplerWindow::capturedPixels(2));
    m_user.press(Button1);
    QTRY_VERIFY(picked.has_value());
    QCOMPARE(*picked, std::optional(ColourFields::colours[1]));
}

void tst_ZeqColorSamplerX11::escapeCancelsOtherKeysDoNot()
{
    m_user.moveTo(m_fields.field(3));
    Picked picked;
    startRun(picked);
    m_user.key(XK_a);
    // Return is treated like the letter: it does not confirm the pixel under the pointer.
    m_user.key(XK_Return);
    QTest::qWait(100); // a key taken for Escape would end the run well within this
    QVERIFY(!picked.has_value());
    QVERIFY(ZeqColorSampler::shared().screenPickerWindow());
    m_user.key(XK_Escape);
    QTRY_VERIFY(picked.has_value());
    QVERIFY(!picked->has_value());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void tst_ZeqColorSamplerX11::aSecondRunCancelsTheFirst()
{
    m_user.moveTo(m_fields.field(0));
    Picked first;
    startRun(first);
    auto second = ZeqColorSampler::sample();
    // Checked without polling: starting the second run settles the first one before sample()
    // returns.
    QVERIFY(first.has_value());
    QVERIFY(!first->has_value());
    Picked awaited;
    second->onSuccess([&](const std::optional<QColor> &color) { awaited = color; });
    QTRY_VERIFY(ZeqColorSampler::shared().screenPickerWindow()
        && ZeqColorSampler::shared().screenPickerWindow()->isVisible());
    m_user.moveTo(m_fields.field(1));
    QTest::qWait(50);
    m_user.press(Button1);
    QTRY_VERIFY(awaited.has_value());
    QCOMPARE(*awaited, std::optional(ColourFields::colours[1]));

    // Hidden by anyone, the loupe ends its run as a cancellation.
    Picked hidden;
    startRun(hidden);
    // hide() settles the run before it returns, so the result is checked at once.
    ZeqColorSampler::shared().screenPickerWindow()->hide();
    QVERIFY(hidden.has_value());
    QVERIFY(!hidden->has_value());
}

// The popover would keep the loupe's click and close on it: it steps aside
// for the run, and the picked colour reaches the bound colour.
void tst_ZeqColorSamplerX11::eyedropperInsideAPopoverPicks()
{
    QWidget host(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    // Placed clear of the colour fields, which end at x 499 and y 199, so the host does not cover
    // the pixels to be picked.
    host.setGeometry(700, 500, 120, 40);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    Vodoziriru::Published<QColor> color { nullptr, QColor(Qt::white) };
    auto *content = new CirclePickerView(color);
    content->setFixedSize(120, 120);
    // The QPointer turns null when the popover is destroyed, which the last check relies on.
    QPointer popover = new PopoverWindow(content, &host);
    popover->popUp(Qt::TopEdge);
    QVERIFY(QTest::qWaitForWindowExposed(popover));
    ColorPipetteBtn *pipette = content->pipette();
    m_user.moveTo(pipette->mapToGlobal(pipette->rect().center()));
    QTest::qWait(50);
    m_user.press(Button1);
    QTRY_VERIFY(ZeqColorSampler::shared().screenPickerWindow()
        && ZeqColorSampler::shared().screenPickerWindow()->isVisible());
    // The popover is hidden for the run but still exists; it is destroyed only afterwards.
    QVERIFY(!popover->isVisible());

    m_user.moveTo(m_fields.field(1));
    // Waits until the loupe is centred on the green field, half its size left of and above the
    // pointer, so the click picks there.
    QTRY_VERIFY(ZeqColorSampler::shared().screenPickerWindow()->pos()
        == m_fields.field(1)
            - QPoint(ZeqColorSamplerWindow::loupeSize / 2, ZeqColorSamplerWindow::loupeSize / 2));
    m_user.press(Button1);
    QTRY_COMPARE(color.get(), ColourFields::colours[1]);
    QTRY_VERIFY(!ZeqColorSampler::shared().screenPickerWindow());
    QTRY_VERIFY(!popover); // closed once the run ended
}

QTEST_MAIN(tst_ZeqColorSamplerX11)
#include "tst_ZeqColorSamplerX11.moc"
