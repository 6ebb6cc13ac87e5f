/*
 * Finds out whether a tray can show an icon now, by asking the X server for the owner of the tray
 * selection and the session bus for a status-notifier host. Nothing is cached, so each call costs
 * at least one round trip when the connection exists. A missing connection, an error or a timeout
 * counts as no tray.
 */
#include "Tavelune/Shell/TrayHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tavelune::TrayHost {

namespace {

// Bounds how long a watcher that does not answer can hold up the calling thread.
constexpr int answerTimeoutMs = 500;

// Null without an application object or when Qt runs on a platform other than X11; callers treat
// that as no X server.
xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool statusNotifierHostRegistered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    // Checked first so that the property call below is not sent to a name nobody owns.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusMessage ask = QDBusMessage::createMethodCall(watcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(ask, QDBus::Block, answerTimeoutMs);
    // Properties.Get returns its value wrapped in a D-Bus variant, hence the two steps of
    // unpacking before toBool.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
        && qvariant_cast<QDBusVariant>(reply.arguments().front()).variant().toBool();
}

uint32_t atom(const char *name)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return XCB_ATOM_NONE;
    // The 0 passed to xcb_intern_atom asks the server to create an unknown atom. xcb allocates
    // replies with malloc, so they are released with free.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

uint32_t xembedTrayOwner()
{
    xcb_connection_t *connection = x11Connection();
    // The final 0 in the name is the screen number, so only the first screen's tray is found.
    const xcb_atom_t selection = connection ? atom("_NET_SYSTEM_TRAY_S0") : xcb_atom_t(XCB_ATOM_NONE);
    if (selection == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr),
        &std::free);
    return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
}

void watchWindowEnd(uint32_t window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    // The mask is this connection's own on that window.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Replaces the event mask this connection had on the window; other clients' masks stay as they
    // are. No reply is awaited, so the flush is what sends the request now.
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

bool isRunning()
{
    // An XEmbed owner settles the question, and the bus is then not asked.
    return xembedTrayOwner() != XCB_WINDOW_NONE || statusNotifierHostRegistered();
}

} // namespace Tavelune::TrayHost
