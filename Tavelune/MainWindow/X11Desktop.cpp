/*
 * Asks the X server about desktops, window states and positions, and asks the window manager to
 * change them, over the connection Qt already holds. The public methods fetch that connection on
 * each call and give an empty or neutral answer when there is none. Small helpers turn names into
 * atoms and read properties, each waiting for the server's reply. Lasting changes are made twice,
 * as a property on the window and as a message to the root window. The constructor also installs
 * an event filter that turns desktop switches into a signal, so the application object has to
 * exist before shared() is first called.
 */
#include "Tavelune/MainWindow/X11Desktop.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Tavelune {

namespace {

// Null without an application object or on a platform other than xcb. The connection belongs to Qt
// and must not be closed here.
xcb_connection_t *connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    // Takes the first screen of the server's setup data.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return screen ? screen->root : xcb_window_t(XCB_NONE);
}

// xcb hands out replies allocated with malloc, owned by the caller, so they need free() and not
// delete.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // The 0 lets the server create an atom that does not exist yet. Errors are not collected: a
    // failed request gives no reply and so XCB_ATOM_NONE.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

Reply<xcb_get_property_reply_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // The length counts units of four bytes, so at most 4096 * 4 = 16384 bytes come back. The
    // first 0 keeps the property on the window after reading.
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr));
}

std::vector<quint32> cardinals(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const auto reply = property(c, window, name, type);
    // A property that is not set answers with format 0, so this test covers it too. One of another
    // type comes back without data and gives an empty list.
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes make 3 values.
    return std::vector<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

std::optional<quint32> cardinal(xcb_connection_t *c, xcb_window_t window, const char *name)
{
    const std::vector<quint32> values = cardinals(c, window, atom(c, name), XCB_ATOM_CARDINAL);
    if (values.empty())
        return std::nullopt;
    return values.front();
}

QByteArray bytes(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const auto reply = property(c, window, name, type);
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

// The window manager listens on the root window, so the event goes there, while its window field
// names the window meant. The event starts zeroed, so the unused data slots are 0.
void sendToRoot(xcb_connection_t *c, xcb_window_t window, xcb_atom_t type, quint32 data0)
{
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = data0;
    event.data.data32[1] = 1; // a normal application
    xcb_send_event(c, 0, rootWindow(c),
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&event));
}

} // namespace

X11Desktop &X11Desktop::shared()
{
    // Never deleted, so the installed event filter stays valid until the program ends.
    static X11Desktop *instance = new X11Desktop;
    return *instance;
}

X11Desktop::X11Desktop()
{
    xcb_connection_t *c = connection();
    m_available = c != nullptr;
    if (!m_available)
        return;
    // Looked up once and kept, as the filter compares it with every property event and should not
    // wait for the server each time.
    m_currentDesktopAtom = atom(c, "_NET_CURRENT_DESKTOP");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

std::optional<quint32> X11Desktop::currentDesktop() const
{
    xcb_connection_t *c = connection();
    if (!c)
        return std::nullopt;
    return cardinal(c, rootWindow(c), "_NET_CURRENT_DESKTOP");
}

std::optional<quint32> X11Desktop::desktopOf(const QWindow *window) const
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return std::nullopt;
    return cardinal(c, xcb_window_t(window->winId()), "_NET_WM_DESKTOP");
}

bool X11Desktop::isOnCurrentDesktop(const QWindow *window) const
{
    const std::optional<quint32> desktop = desktopOf(window);
    const std::optional<quint32> current = currentDesktop();
    // An unknown desktop on either side counts as current, so windows are not taken for absent
    // when the window manager keeps no desktops. A window on desktop 2 while 0 is current gives
    // false.
    return !desktop || !current || *desktop == allDesktops || *desktop == *current;
}

void X11Desktop::setDesktop(const QWindow *window, quint32 desktop) const
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t name = atom(c, "_NET_WM_DESKTOP");
    // The property counts before the window is mapped, the message after.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, name, XCB_ATOM_CARDINAL, 32, 1, &desktop);
    sendToRoot(c, id, name, desktop);
    // xcb buffers requests; without the flush they could wait until something else is sent.
    xcb_flush(c);
}

void X11Desktop::moveToCurrentDesktop(const QWindow *window) const
{
    // Without a known current desktop the window stays where it is.
    if (const std::optional<quint32> current = currentDesktop())
        setDesktop(window, *current);
}

void X11Desktop::setSkipTaskbar(const QWindow *window, bool skip) const
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t stateAtom = atom(c, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skipped { atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), atom(c, "_NET_WM_STATE_SKIP_PAGER") };
    // The property counts before the window is mapped, the message after.
    std::vector<quint32> states = cardinals(c, id, stateAtom, XCB_ATOM_ATOM);
    // The write below replaces the whole list, so the other states are read first and kept. Both
    // skip atoms are taken out before they are added again, so repeated calls leave one of each: a
    // list of "above" and "skip taskbar" becomes "above", "skip taskbar", "skip pager", or just
    // "above" when `skip` is false.
    std::erase_if(states, [&](quint32 state) { return std::ranges::find(skipped, state) != skipped.end(); });
    if (skip)
        states.insert(states.end(), skipped.begin(), skipped.end());
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, id, stateAtom, XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    // Built here because sendToRoot carries a single value, and this message needs the action and
    // two atoms.
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = stateAtom;
    event.data.data32[0] = skip ? 1 : 0; // add or remove
    event.data.data32[1] = skipped[0];
    event.data.data32[2] = skipped[1];
    event.data.data32[3] = 1; // a normal application
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

void X11Desktop::cancelMove(const QWindow *window) const
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    // Cancelling is a one-time request, so there is only the message and no property. The position
    // and button slots stay 0.
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->winId());
    event.type = atom(c, "_NET_WM_MOVERESIZE");
    event.data.data32[2] = 11; // _NET_WM_MOVERESIZE_CANCEL
    event.data.data32[4] = 1; // a normal application
    xcb_send_event(c, 0, rootWindow(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

std::optional<QPoint> X11Desktop::topLeftOnServer(const QWindow *window) const
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return std::nullopt;
    // Translates the window's own corner (0, 0) into root coordinates, so the answer comes from
    // the server and not from the geometry Qt remembers.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), rootWindow(c), 0, 0), nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    // The server counts device pixels: (300, 150) at a ratio of 2 becomes (150, 75). Fractions are
    // rounded.
    return (QPointF(reply->dst_x, reply->dst_y) / window->devicePixelRatio()).toPoint();
}

bool X11Desktop::skipsTaskbar(const QWindow *window) const
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return false;
    // Looks at the taskbar atom alone; the pager atom that setSkipTaskbar sets with it is not
    // checked.
    const std::vector<quint32> states
        = cardinals(c, xcb_window_t(window->winId()), atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    return std::ranges::find(states, atom(c, "_NET_WM_STATE_SKIP_TASKBAR")) != states.end();
}

std::vector<WindowInfo> X11Desktop::windowList() const
{
    std::vector<WindowInfo> list;
    xcb_connection_t *c = connection();
    if (!c)
        return list;
    const xcb_window_t root = rootWindow(c);
    const std::optional<quint32> current = cardinal(c, root, "_NET_CURRENT_DESKTOP");
    // The atoms are looked up before the loop, since each lookup waits for the server and would
    // otherwise be repeated for every window.
    const xcb_atom_t typeAtom = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dockType = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_atom_t desktopType = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    const xcb_atom_t stateAtom = atom(c, "_NET_WM_STATE");
    const xcb_atom_t hiddenState = atom(c, "_NET_WM_STATE_HIDDEN");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t nameAtom = atom(c, "_NET_WM_NAME");

    std::vector<quint32> clients = cardinals(c, root, atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    // After the reversal the result runs from the topmost window down.
    std::reverse(clients.begin(), clients.end()); // the list is bottom to top
    for (const xcb_window_t id : clients) {
        const std::vector<quint32> types = cardinals(c, id, typeAtom, XCB_ATOM_ATOM);
        // Windows of the desktop type, such as the background, are left out.
        if (std::find(types.begin(), types.end(), desktopType) != types.end())
            continue;
        const std::vector<quint32> states = cardinals(c, id, stateAtom, XCB_ATOM_ATOM);
        if (std::find(states.begin(), states.end(), hiddenState) != states.end())
            continue;
        const std::optional<quint32> desktop = cardinal(c, id, "_NET_WM_DESKTOP");
        // The same rule as isOnCurrentDesktop: a window is dropped only when both desktops are
        // known and differ.
        if (desktop && current && *desktop != allDesktops && *desktop != *current)
            continue;
        const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
        // The geometry's own position is relative to the parent, often a frame of the window
        // manager, so the origin is translated to the root window instead.
        const Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr));
        // A window can close between the listing and these requests; it then has no reply and is
        // skipped.
        if (!geometry || !origin)
            continue;

        WindowInfo info;
        info.number = id;
        // The process id is set by the window's own program; without it the entry stays in the
        // list with no owner.
        if (const std::optional<quint32> pid = cardinal(c, id, "_NET_WM_PID"))
            info.ownerPid = qint64(*pid);
        const bool dock = std::find(types.begin(), types.end(), dockType) != types.end();
        info.layer = dock ? WindowInfo::dockLayer : WindowInfo::normalLayer;
        if (dock) {
            info.ownerName = QStringLiteral("Dock");
        } else {
            // WM_CLASS holds the instance and the class name, each ending in a NUL.
            const QList<QByteArray> names = bytes(c, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
            // "viewer\0Viewer\0" splits into "viewer", "Viewer" and an empty piece, so index 1 is
            // the class name. A missing property gives fewer pieces, and the owner name stays
            // unset.
            if (names.size() >= 2 && !names.at(1).isEmpty())
                info.ownerName = QString::fromLocal8Bit(names.at(1));
        }
        const QByteArray title = bytes(c, id, nameAtom, utf8);
        if (!title.isEmpty())
            info.name = QString::fromUtf8(title);
        // In server pixels, not divided by a pixel ratio as in topLeftOnServer.
        info.bounds = QRectF(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        list.push_back(info);
    }
    return list;
}

bool X11Desktop::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result)
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The mask drops the top bit, which marks events sent by another client, so both kinds match.
    if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (notify->atom == m_currentDesktopAtom)
            Q_EMIT currentDesktopChanged();
    }
    // The event is only watched: false lets Qt go on handling it.
    return false;
}

} // namespace Tavelune
