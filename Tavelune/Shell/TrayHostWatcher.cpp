#include "Tavelune/Shell/TrayHostWatcher.h"

#include "Tavelune/Shell/TrayHost.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Tavelune {

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

xcb_connection_t *trayWatchConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t trayWatchAtom(xcb_connection_t *connection, const QByteArray &name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()),
            nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

TrayHostWatcher::TrayHostWatcher()
    : m_busWatcher(watcherService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForOwnerChange)
{
    connect(&m_busWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &TrayHostWatcher::recheck);
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const char *signal : { "StatusNotifierHostRegistered", "StatusNotifierHostUnregistered" })
        bus.connect(watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherService,
            QString::fromLatin1(signal), this, SLOT(recheck()));
    // The root window's structure events, MANAGER among them, reach the program already.
    if (xcb_connection_t *connection = trayWatchConnection()) {
        m_trayAtom = TrayHost::xembedTraySelection();
        m_managerAtom = trayWatchAtom(connection, QByteArrayLiteral("MANAGER"));
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    m_running = TrayHost::isRunning();
    watchOwner();
}

TrayHostWatcher::~TrayHostWatcher()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

TrayHostWatcher &TrayHostWatcher::shared()
{
    static TrayHostWatcher *instance = new TrayHostWatcher;
    return *instance;
}

void TrayHostWatcher::recheck()
{
    watchOwner();
    const bool running = TrayHost::isRunning();
    if (running == m_running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}

void TrayHostWatcher::watchOwner()
{
    xcb_connection_t *connection = m_trayAtom ? trayWatchConnection() : nullptr;
    if (!connection)
        return;
    m_owner = TrayHost::xembedTrayOwner();
    if (m_owner == XCB_WINDOW_NONE)
        return;
    // Another client's window: the mask asked for is this connection's own.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, m_owner, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

bool TrayHostWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto *client = static_cast<const xcb_client_message_event_t *>(message);
        if (client->type == m_managerAtom && client->format == 32 && client->data.data32[1] == m_trayAtom)
            QMetaObject::invokeMethod(this, &TrayHostWatcher::recheck, Qt::QueuedConnection);
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (m_owner && static_cast<const xcb_destroy_notify_event_t *>(message)->window == m_owner) {
            m_owner = 0;
            QMetaObject::invokeMethod(this, &TrayHostWatcher::recheck, Qt::QueuedConnection);
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace Tavelune
