/*
 * Checks that a tray which appears after the program is still noticed, by both routes: a
 * StatusNotifierWatcher service on the session bus and an XEmbed selection on the X screen. The
 * first test installs the tray icon while no host runs, brings up a fake watcher, then waits for
 * the icon and its registered item. The second follows a fake X tray through its arrival and its
 * end. Both start by requiring that no host is running, so each must leave the desktop without
 * one.
 */
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/MenubarIconController.h"
#include "Tavelune/Shell/TrayHost.h"
#include "Tavelune/Shell/TrayHostWatcher.h"

#include "TestSupport/FakeTrayWatcher.h"

#include <QDBusConnection>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace Tavelune;

namespace {

// An XEmbed tray on a connection of its own: takes the screen's tray selection
// and announces it to the root window, as a panel's tray does.
class FakeXEmbedTray
{
public:
    FakeXEmbedTray()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // Never mapped: the window exists only to own the selection. An input-only window must
        // have depth and border width 0, or the server refuses it.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        // The suffix is the screen number, and the iterator's first screen is screen 0, so the
        // selection and the root window used here belong together.
        const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(m_connection, m_window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t manager {};
        manager.response_type = XCB_CLIENT_MESSAGE;
        manager.format = 32;
        manager.window = screen->root;
        manager.type = atom("MANAGER");
        manager.data.data32[0] = XCB_CURRENT_TIME;
        manager.data.data32[1] = selection;
        manager.data.data32[2] = m_window;
        // Goes to clients that selected StructureNotify on the root. It is sent after the
        // ownership is taken, so a client that reacts by asking for the owner finds the window.
        xcb_send_event(m_connection, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&manager));
        // xcb only queues requests; without the flush the announcement could stay in this
        // connection's buffer.
        xcb_flush(m_connection);
    }
    ~FakeXEmbedTray() { xcb_disconnect(m_connection); }

    void quit()
    {
        // The server clears a selection's owner when its window is destroyed, so the tray goes
        // away while the connection stays open.
        xcb_destroy_window(m_connection, m_window);
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, quint16(strlen(name)), name), nullptr);
        // A failed request gives a null reply and becomes XCB_ATOM_NONE. A reply belongs to the
        // caller, hence the free.
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_window = 0;
};

} // namespace

class tst_LateTrayHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void aHostThatComesUpLaterGetsTheItem();
    void anXEmbedTrayIsSeenComingAndGoing();
};

void tst_LateTrayHost::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A skip here skips every test of the class, not just this function.
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("the tray needs the X11 platform's desktop integration");
}

void tst_LateTrayHost::aHostThatComesUpLaterGetsTheItem()
{
    QVERIFY2(!TrayHost::isRunning(), "the test's desktop must start without a tray host");
    AppDelegate delegate;
    AppDelegate::setShared(&delegate);
    MenubarIconController &tray = delegate.menubarIcon();
    tray.install(&TrayHost::isRunning);
    QVERIFY(!tray.menuBarIcon());
    QVERIFY(tray.isWaitingForHost());

    // The panel comes up at login after the program.
    QDBusConnection host = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("late-host"));
    // The watcher answers D-Bus calls on its own thread, so it can reply even while the test's
    // thread blocks in a call.
    QThread hostThread;
    TestSupport::FakeTrayWatcher watcher;
    watcher.moveToThread(&hostThread);
    hostThread.start();
    // Declared after the thread and the watcher, so it runs before either is destroyed, also when
    // a check returns early. Destroying a QThread that still runs aborts the program.
    const auto stopHost = qScopeGuard([&] {
        AppDelegate::setShared(nullptr);
        host.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        host.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        QDBusConnection::disconnectFromBus(QStringLiteral("late-host"));
        hostThread.quit();
        hostThread.wait();
    });
    // The object is registered before the name: whoever reacts to the name's appearance must
    // already find the object there.
    QVERIFY(host.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    QVERIFY(host.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));

    QTRY_VERIFY_WITH_TIMEOUT(tray.menuBarIcon(), 3000);
    QVERIFY(!tray.isWaitingForHost());
    QTRY_COMPARE_WITH_TIMEOUT(watcher.items().size(), 1, 3000);

    tray.drop();
}

void tst_LateTrayHost::anXEmbedTrayIsSeenComingAndGoing()
{
    TrayHostWatcher watcher;
    QVERIFY(!watcher.isRunning());
    QSignalSpy changes(&watcher, &TrayHostWatcher::runningChanged);
    FakeXEmbedTray tray;
    QTRY_VERIFY_WITH_TIMEOUT(watcher.isRunning(), 3000);
    tray.quit();
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.isRunning(), 3000);
    // One change for the coming and one for the going; a repeated report of the same state would
    // make it more.
    QCOMPARE(changes.size(), 2);
}

QTEST_MAIN(tst_LateTrayHost)
#include "tst_LateTrayHost.moc"
