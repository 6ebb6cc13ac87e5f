/*
 * Drives the playlist with pointer events sent through the X server's XTest extension, so
 * hovering, dragging and clicking outside pass through the real window system. Since those events
 * come back asynchronously, the tests wait for a condition after each step, or wait a fixed time
 * where nothing is supposed to change. The popover's delays and fades run on a fake clock instead,
 * which has to be advanced by hand between pointer steps. The X11 headers are included after Qt's
 * because they define macros such as None and Bool that clash with names in Qt's headers.
 */
#include "LoFiPlayerKit/Playlist/PlaylistPopoverAnchor.h"
#include "LoFiPlayerKit/Playlist/PlaylistRow.h"
#include "LoFiPlayerKit/Playlist/PlaylistView.h"
#include "LoFiPlayerKit/YouTubeThumbView.h"
#include "LoFiTestEnvironment.h"
#include "PlaylistFixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

using namespace LoFiPlayerKit;
using namespace PlaylistTest;
using namespace std::chrono_literals;

namespace {

// Pointer input through the X server, as a user's arrives. Each step runs
// from the event loop, so the steps go on inside a drag's own loop.
class ServerPointer
{
public:
    // Opens a connection of its own to the server named by the DISPLAY variable, apart from the
    // one Qt uses. The pointer is null if that fails, which isOpen() reports.
    ServerPointer()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~ServerPointer() { XCloseDisplay(m_display); }
    bool isOpen() const { return m_display; }

    void moveTo(const QPoint &at)
    {
        // Screen -1 means the screen the pointer is on now, and the position counts from that
        // screen's root window, so callers pass global points.
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), 0);
        // Xlib keeps requests in a buffer; without the flush the event might not leave this
        // process while the test waits for its effect.
        XFlush(m_display);
    }
    void button(bool down, unsigned button = 1)
    {
        XTestFakeButtonEvent(m_display, button, down ? True : False, 0);
        XFlush(m_display);
    }
    // Returns before the application has handled the click, so callers must run the event loop
    // before they look at the result.
    void click(const QPoint &at, unsigned which = 1)
    {
        moveTo(at);
        button(true, which);
        button(false, which);
    }

    // Presses at `from`, moves in small steps to `to` and releases there.
    void dragLater(const QPoint &from, const QPoint &to, std::function<void()> done,
        std::function<void()> beforeRelease = {})
    {
        // The steps are collected first and played later, because a drag runs an event loop of its
        // own and straight-line code after the press would not get its turn.
        std::vector<std::function<void()>> steps;
        steps.push_back([this, from] { moveTo(from); });
        steps.push_back([this] { button(true); });
        // Twelve equal parts of the way: for a distance of 120 pixels each move covers 10, and the
        // last one lands on `to`. The first part alone need not be long enough to start a drag.
        for (int i = 1; i <= 12; ++i)
            steps.push_back([this, from, to, i] { moveTo(from + (to - from) * i / 12); });
        // One pixel further, which gives the target another move event before the release.
        steps.push_back([this, to] { moveTo(to + QPoint(0, 1)); });
        // Runs with the button still held, the one moment when the state during the drag can be
        // looked at.
        if (beforeRelease)
            steps.push_back(std::move(beforeRelease));
        steps.push_back([this] { button(false); });
        steps.push_back(std::move(done));
        // Returns at once. With `beforeRelease` there are 18 steps, 40 ms apart, so about 720 ms
        // pass before `done` has run. The steps hold `this`, so the object must live until then.
        run(std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0);
    }

private:
    // Runs one step per timer and arms the next after it, so the order holds even if a step is
    // late. Each timer's callback shares ownership of the list, which is freed once the chain
    // ends.
    void run(std::shared_ptr<std::vector<std::function<void()>>> steps, size_t next)
    {
        if (next >= steps->size())
            return;
        QTimer::singleShot(40, qApp, [this, steps, next] {
            (*steps)[next]();
            run(steps, next + 1);
        });
    }

    Display *m_display;
};

// A negative `x` stands for the middle; otherwise it counts from the widget's left edge, as 150
// does to reach a row beside its thumbnail.
QPoint centreOf(QWidget *widget, int x = -1)
{
    return widget->mapToGlobal(QPoint(x < 0 ? widget->width() / 2 : x, widget->height() / 2));
}

} // namespace

// On a real X server with a window manager.
class tst_PlaylistPointer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void starShowsWhileOverTheThumbnail();
    void dragReordersTwoRows();
    void abandonedDragLeavesNothingMarked();
    void clickOutsideClosesThePopoverAndIsSwallowed();
    void clickInAnotherProgramClosesThePopover();

private:
    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
};

void tst_PlaylistPointer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    LoFiTest::useEndpoints(QUrl(QStringLiteral("http://127.0.0.1:9"))); // nothing is fetched
    LoFiTest::useProgramStringTables();
    QVERIFY(ServerPointer().isOpen());
}

void tst_PlaylistPointer::starShowsWhileOverTheThumbnail()
{
    ListOwner owner { streamsOf("AB", "B") };
    PlaylistView view(owner.binding(), {}, m_clock);
    view.move(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    PlaylistRow *plain = view.row(idOf('A'));
    QVERIFY(!plain->isStarShown());
    QVERIFY(view.row(idOf('B'))->isStarShown());
    ServerPointer pointer;
    pointer.moveTo(centreOf(plain, 150));
    QTRY_VERIFY(plain->hoveringRow());
    // Hovering the row is not enough to show the star; the pointer has to be over the thumbnail.
    QVERIFY(!plain->isStarShown());
    pointer.moveTo(centreOf(plain->thumbnail()));
    QTRY_VERIFY(plain->isStarShown());
    // Onto the star itself, where it overhangs the thumbnail's corner.
    pointer.moveTo(plain->starButton()->mapToGlobal(QPoint(plain->starButton()->width() - 3, 3)));
    // Nothing is expected to change, so there is no condition to wait for; the pause gives a wrong
    // hide the time to happen.
    QTest::qWait(100);
    QVERIFY(plain->isStarShown());
    pointer.click(plain->starButton()->mapToGlobal(plain->starButton()->rect().center()));
    QTRY_VERIFY(owner.streams[0].pinned);
    pointer.moveTo(view.mapToGlobal(QPoint(200, 400)));
    QTRY_VERIFY(!plain->hoveringRow());
    QVERIFY(plain->isStarShown()); // now a favourite
}

void tst_PlaylistPointer::dragReordersTwoRows()
{
    ListOwner owner { streamsOf("ABCD") };
    // The last callback counts the reports of a changed order, which must come once for a drop and
    // not at all for an abandoned drag.
    PlaylistView view(owner.binding(), { {}, {}, {}, [&] { ++owner.reports; } }, m_clock);
    QStringList dragged;
    connect(&view, &PlaylistView::dragAboutToStart, this, [&](const QString &text) { dragged << text; });
    view.move(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    ServerPointer pointer;
    bool done = false;
    bool marked = false;
    pointer.dragLater(
        centreOf(view.row(idOf('A')), 150), centreOf(view.row(idOf('C')), 150), [&] { done = true; },
        [&] {
            // Under the drag: the dragged row dimmed, the target marked.
            marked = view.dragging() && view.dragging()->id == idOf('A') && view.dropTargetId() == idOf('C')
                && view.row(idOf('A'))->graphicsEffect();
            const QDir shots(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR", QDir::tempPath()) + "/shots");
            if (shots.mkpath("."))
                view.grab().save(shots.filePath("playlist-drag.png"));
        });
    // Waiting here runs the event loop that plays the steps. The callbacks write to this
    // function's locals, so it must not go on before they have finished.
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // A dropped on C goes in just before it, so ABCD becomes BACD.
    QTRY_COMPARE(namesOf(owner.streams), QStringLiteral("BACD"));
    // Noted during the drag and checked here, because a failed QVERIFY inside the callback would
    // leave just the callback and not the test.
    QVERIFY(marked);
    QCOMPARE(owner.reports, 1);
    // One entry also shows that the drag started a single time.
    QCOMPARE(dragged, QStringList { idOf('A').toString(QUuid::WithoutBraces).toUpper() });
    QCOMPARE(view.dragging(), std::nullopt);
    QCOMPARE(view.dropTargetId(), std::nullopt);
    QTRY_VERIFY(view.row(idOf('B'))->y() < view.row(idOf('A'))->y()); // after the rows' move
}

void tst_PlaylistPointer::abandonedDragLeavesNothingMarked()
{
    ListOwner owner { streamsOf("ABC") };
    PlaylistView view(owner.binding(), { {}, {}, {}, [&] { ++owner.reports; } }, m_clock);
    view.move(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    ServerPointer pointer;
    bool done = false;
    // Past the rows into the window's empty part below them.
    pointer.dragLater(
        centreOf(view.row(idOf('A')), 150), view.mapToGlobal(QPoint(150, 400)), [&] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    // `done` follows the sending of the release, not its handling, so the drag may still be
    // winding up at this point.
    QTRY_COMPARE(view.dragging(), std::nullopt);
    QCOMPARE(view.dropTargetId(), std::nullopt);
    QCOMPARE(namesOf(owner.streams), QStringLiteral("ABC"));
    QCOMPARE(owner.reports, 0);
    QCOMPARE(view.row(idOf('A'))->graphicsEffect(), nullptr);
}

namespace {

// A window with the button that opens the playlist popover and another one.
struct PopoverScene
{
    QWidget window;
    QPushButton *opener = new QPushButton(QStringLiteral("Playlist"), &window);
    QPushButton *other = new QPushButton(QStringLiteral("Other"), &window);
    int otherClicks = 0;
    ListOwner owner { streamsOf("AB") };
    bool presented = false;
    std::shared_ptr<LoFiTest::FakeLoFiClock> clock;
    // Declared last, so the opener and the clock exist when it is built and it is destroyed before
    // the window that holds them.
    PlaylistPopoverAnchor anchor;

    explicit PopoverScene(std::shared_ptr<LoFiTest::FakeLoFiClock> c)
        : clock(c)
        , anchor(opener, c)
    {
        window.setGeometry(300, 600, 400, 200);
        opener->setGeometry(20, 120, 100, 40);
        other->setGeometry(250, 120, 100, 40);
        QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
        window.show();
    }

    void update()
    {
        anchor.update({ { [this] { return presented; },
                            [this](bool value) {
                                // Stores the value before updating, since the update reads it back
                                // through the getter; this is how the anchor's own request to
                                // close takes effect.
                                presented = value;
                                update();
                            } },
            false, nullptr, [this](QWidget *existing) -> QWidget * {
                return existing ? existing : new PlaylistView(owner.binding(), {}, clock);
            } });
    }

    // Opened, shown, focused and watching the pointer.
    PlaylistView *open()
    {
        presented = true;
        update();
        clock->advance(PlaylistPopoverAnchor::presentDelay);
        if (!QTest::qWaitForWindowActive(anchor.popover()))
            return nullptr;
        // Active by the window system's word, the popover still waits on the fake clock before it
        // watches for outside clicks and moves the focus to the search field.
        clock->advance(PlaylistPopoverAnchor::monitorDelay + PlaylistView::focusDelay);
        clock->advance(PlaylistPopoverAnchor::animationDuration);
        return qobject_cast<PlaylistView *>(anchor.content());
    }
};

} // namespace

void tst_PlaylistPointer::clickOutsideClosesThePopoverAndIsSwallowed()
{
    PopoverScene scene(m_clock);
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    PlaylistView *view = scene.open();
    QVERIFY(view);
    QWidget *popover = scene.anchor.popover();
    QVERIFY(popover->geometry().bottom() < scene.opener->mapToGlobal(QPoint(0, 0)).y());
    QTRY_VERIFY(view->searchField()->hasFocus());

    ServerPointer pointer;
    pointer.click(centreOf(view->searchField()));
    // A click inside must change nothing, so the test gives it real time to arrive before
    // checking.
    QTest::qWait(200);
    QVERIFY(scene.presented);
    QVERIFY(popover->isVisible());

    pointer.click(centreOf(scene.other));
    QTRY_VERIFY(!scene.presented);
    m_clock->advance(PlaylistPopoverAnchor::animationDuration); // it fades out
    QTRY_VERIFY(!scene.anchor.popover());
    // Time for a click that was let through to reach the button; without it the zero below would
    // prove little.
    QTest::qWait(200);
    QCOMPARE(scene.otherClicks, 0);
    pointer.click(centreOf(scene.other));
    QTRY_COMPARE(scene.otherClicks, 1);
}

void tst_PlaylistPointer::clickInAnotherProgramClosesThePopover()
{
    // Another X client's window, away from ours; the window manager places it.
    Display *display = XOpenDisplay(nullptr);
    const Window other
        = XCreateSimpleWindow(display, DefaultRootWindow(display), 900, 100, 200, 150, 0, 0, 0xffffff);
    // The server sends this connection just the event kinds asked for: the press that proves the
    // click arrived, and the notice that the window is mapped.
    XSelectInput(display, other, ButtonPressMask | StructureNotifyMask);
    XWMHints hints {};
    hints.flags = InputHint;
    hints.input = True;
    XSetWMHints(display, other, &hints);
    XMapWindow(display, other);
    XFlush(display);
    // Remembers the types already read, so an event that arrives while another is awaited is not
    // lost.
    QSet<int> seen;
    const auto received = [&](int type) {
        // XNextEvent blocks on an empty queue, so it is called just when XPending reports an
        // event.
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            seen.insert(event.type);
        }
        return seen.contains(type);
    };
    QTRY_VERIFY(received(MapNotify));
    int x = 0, y = 0;
    Window child;
    // Asks where the window's middle, (100, 75) of 200 by 150, really lies on the root window, as
    // the window manager may have moved it from the requested place. This has to follow the
    // mapping.
    XTranslateCoordinates(display, other, DefaultRootWindow(display), 100, 75, &x, &y, &child);

    PopoverScene scene(m_clock);
    scene.window.move(50, 600);
    QVERIFY(QTest::qWaitForWindowActive(&scene.window));
    QVERIFY(scene.open());
    QVERIFY(scene.presented);
    // A point under the popover would make the click an inside one and the test meaningless.
    QVERIFY(!scene.anchor.popover()->geometry().contains(QPoint(x, y)));

    // The click reaches the other program, which takes the focus (the
    // window manager here leaves a plain X window's focus to the window).
    ServerPointer().click(QPoint(x, y));
    // The press arrives at the other window: closing the popover does not depend on swallowing a
    // click meant for another program.
    QTRY_VERIFY(received(ButtonPress));
    XSetInputFocus(display, other, RevertToParent, CurrentTime);
    XFlush(display);
    // The focus change comes back through the X server: a loaded machine may take a while.
    QTRY_VERIFY_WITH_TIMEOUT(!scene.presented, 20000);
    m_clock->advance(PlaylistPopoverAnchor::animationDuration); // it fades out
    QTRY_VERIFY(!scene.anchor.popover());
    XDestroyWindow(display, other);
    XCloseDisplay(display);
}

QTEST_MAIN(tst_PlaylistPointer)
#include "tst_PlaylistPointer.moc"
