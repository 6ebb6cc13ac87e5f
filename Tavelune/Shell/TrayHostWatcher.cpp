/*
 * Remembers whether a tray host is running and emits runningChanged when that answer changes. Bus
 * signals, a tray's MANAGER announcement and the end of the tray's window are only hints: each
 * leads to recheck, which asks TrayHost afresh and compares. The X11 events arrive through a
 * native event filter, which queues the recheck instead of running it in place.
 */
#include "Tavelune/Shell/TrayHostWatcher.h"

#include "Tavelune/Shell/TrayHost.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace Tavelune {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

TrayHostWatcher::TrayHostWatcher()
    : m_busWatcher(watcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange)
{
    // Also catches a watcher that starts, or that ends without sending its own signals.
    connect(&m_busWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHostWatcher::recheck);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The watcher's service name is also its interface name, so it is passed twice. The slot is
    // found by its text, so renaming recheck would break this without a compile error.
    for (const char *signal : { "StatusNotifierHostRegistered", "StatusNotifierHostUnregistered" })
        bus.connect(watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherService,
            QString::fromLatin1(signal), this, SLOT(recheck()));
    // The root window's structure events, MANAGER among them, reach the program already.
    if (qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        m_trayAtom = TrayHost::atom("_NET_SYSTEM_TRAY_S0");
        m_managerAtom = TrayHost::atom("MANAGER");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Sets the first answer without a signal; nobody can be connected during construction.
    m_running = ask();
}

TrayHostWatcher::~TrayHostWatcher()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

TrayHostWatcher &TrayHostWatcher::shared()
{
    // Never deleted, so its destructor does not run at exit, when the application object may be
    // gone. The first call should come after the QGuiApplication exists, or the X11 part is
    // skipped.
    static TrayHostWatcher *instance = new TrayHostWatcher;
    return *instance;
}

bool TrayHostWatcher::ask()
{
    // Each question also watches the owner it found, so a tray that replaces another has its end
    // noticed too.
    m_owner = m_trayAtom ? TrayHost::xembedTrayOwner() : 0;
    TrayHost::watchWindowEnd(m_owner);
    return m_owner != 0 || TrayHost::statusNotifierHostRegistered();
}

void TrayHostWatcher::recheck()
{
    const bool running = ask();
    // When one tray replaces another, both answers are true and no signal goes out, yet ask has
    // already stored the new owner.
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}

bool TrayHostWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks events sent by another client, as MANAGER messages are: 0xa1 becomes 0x21,
    // which is XCB_CLIENT_MESSAGE.
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        // A new selection owner announces itself with the selection's atom in the second item;
        // format 32 is what makes data32 the right view. The recheck is queued because it waits
        // for the X server and the bus.
        if (client->type == m_managerAtom && client->format == 32 && client->data.data32[1] == m_trayAtom)
            QMetaObject::invokeMethod(this, &TrayHostWatcher::recheck, Qt::QueuedConnection);
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (m_owner && static_cast<const xcb_destroy_notify_event_t *>(message)->window == m_owner) {
            // Cleared at once, so a repeated notice for the same window queues no second recheck;
            // ask fills it again.
            m_owner = 0;
            QMetaObject::invokeMethod(this, &TrayHostWatcher::recheck, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    // The event is only observed, so Qt goes on to handle it.
    return false;
}

} // namespace Tavelune
