#include "LoFiPlayerKit/Playlist/PlaylistPopoverAnchor.h"
#include "LoFiPlayerKit/Playlist/PlaylistRow.h"
#include "LoFiPlayerKit/Playlist/PlaylistView.h"
#include "LoFiTestEnvironment.h"
#include "PlaylistFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <X11/Xlib.h>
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
    ServerPointer() : m_display(XOpenDisplay(nullptr)) { }
    ~ServerPointer() { XCloseDisplay(m_display); }
    bool isOpen() const { return m_display; }

    void moveTo(const QPoint &at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), 0);
        XFlush(m_display);
    }
    void button(bool down, unsigned button = 1)
    {
        XTestFakeButtonEvent(m_display, button, down ? True : False, 0);
        XFlush(m_display);
    }
    void click(const QPoint &at, unsigned which = 1)
    {
        moveTo(at);
        button(true, which);
        button(false, which);
    }

    // Presses at `from`, moves in small steps to `to` and releases there.
    void dragLater(const QPoint &from, const QPoint &to, std::function<void()> done)
    {
        std::vector<std::function<void()>> steps;
        steps.push_back([this, from] { moveTo(from); });
        steps.push_back([this] { button(true); });
        for (int i = 1; i <= 12; ++i)
            steps.push_back([this, from, to, i] { moveTo(from + (to - from) * i / 12); });
        steps.push_back([this, to] { moveTo(to + QPoint(0, 1)); });
        steps.push_back([this] { button(false); });
        steps.push_back(std::move(done));
        run(std::make_shared<std::vector<std::function<void()>>>(std::move(steps)), 0);
    }

private:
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
    void dragReordersTwoRows();
    void abandonedDragLeavesNothingMarked();
    void clickOutsideClosesThePopoverAndIsSwallowed();

private:
    std::shared_ptr<LoFiTest::FakeLoFiClock> m_clock = std::make_shared<LoFiTest::FakeLoFiClock>();
};

void tst_PlaylistPointer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    LoFiTest::useEndpoints(QUrl(QStringLiteral("http://127.0.0.1:9"))); // nothing is fetched
    QVERIFY(ServerPointer().isOpen());
}

void tst_PlaylistPointer::dragReordersTwoRows()
{
    ListOwner owner { streamsOf("ABCD") };
    PlaylistView view(owner.binding(), { {}, {}, {}, [&] { ++owner.reports; } }, m_clock);
    QStringList dragged;
    connect(&view, &PlaylistView::dragAboutToStart, this, [&](const QString &text) { dragged << text; });
    view.move(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    ServerPointer pointer;
    bool done = false;
    pointer.dragLater(centreOf(view.row(idOf('A')), 150), centreOf(view.row(idOf('C')), 150), [&] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QTRY_COMPARE(namesOf(owner.streams), QStringLiteral("BACD"));
    QCOMPARE(owner.reports, 1);
    QCOMPARE(dragged, QStringList { idOf('A').toString(QUuid::WithoutBraces).toUpper() });
    QCOMPARE(view.dragging(), std::nullopt);
    QCOMPARE(view.dropTargetId(), std::nullopt);
    QVERIFY(view.row(idOf('B'))->y() < view.row(idOf('A'))->y());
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
    pointer.dragLater(centreOf(view.row(idOf('A')), 150), view.mapToGlobal(QPoint(150, 400)), [&] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QTRY_COMPARE(view.dragging(), std::nullopt);
    QCOMPARE(view.dropTargetId(), std::nullopt);
    QCOMPARE(namesOf(owner.streams), QStringLiteral("ABC"));
    QCOMPARE(owner.reports, 0);
    QCOMPARE(view.row(idOf('A'))->graphicsEffect(), nullptr);
}

void tst_PlaylistPointer::clickOutsideClosesThePopoverAndIsSwallowed()
{
    QWidget window;
    window.setGeometry(300, 600, 400, 200);
    auto *opener = new QPushButton(QStringLiteral("Playlist"), &window);
    opener->setGeometry(20, 120, 100, 40);
    auto *other = new QPushButton(QStringLiteral("Other"), &window);
    other->setGeometry(250, 120, 100, 40);
    int otherClicks = 0;
    connect(other, &QPushButton::clicked, this, [&] { ++otherClicks; });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    ListOwner owner { streamsOf("AB") };
    bool presented = false;
    PlaylistPopoverAnchor anchor(opener, m_clock);
    std::function<void()> update;
    update = [&] {
        anchor.update({ { [&] { return presented; },
                            [&](bool value) {
                                presented = value;
                                update();
                            } },
            false, nullptr, [&](QWidget *existing) -> QWidget * {
                return existing ? existing : new PlaylistView(owner.binding(), {}, m_clock);
            } });
    };
    presented = true;
    update();
    m_clock->advance(PlaylistPopoverAnchor::presentDelay);
    QWidget *popover = anchor.popover();
    QVERIFY(QTest::qWaitForWindowActive(popover));
    QVERIFY(popover->geometry().bottom() < opener->mapToGlobal(QPoint(0, 0)).y());
    m_clock->advance(PlaylistPopoverAnchor::monitorDelay + PlaylistView::focusDelay);
    auto *view = qobject_cast<PlaylistView *>(anchor.content());
    QTRY_VERIFY(view->searchField()->hasFocus());
    m_clock->advance(PlaylistPopoverAnchor::animationDuration);

    ServerPointer pointer;
    pointer.click(centreOf(view->searchField()));
    QTest::qWait(200);
    QVERIFY(presented);
    QVERIFY(popover->isVisible());

    pointer.click(centreOf(other));
    QTRY_VERIFY(!presented);
    QTRY_VERIFY(!anchor.popover());
    QTest::qWait(200);
    QCOMPARE(otherClicks, 0);
    pointer.click(centreOf(other));
    QTRY_COMPARE(otherClicks, 1);
}

QTEST_MAIN(tst_PlaylistPointer)
#include "tst_PlaylistPointer.moc"
