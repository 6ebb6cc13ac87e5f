/*
 * Decides by the name of the Qt platform plugin: a name starting with "wayland" is enough for a
 * yes, "xcb" leads to a question to the X server, and any other platform gives false. Without a
 * QGuiApplication or an X11 connection the answer is false too.
 */
#include "MoreUI/Backgrounds/Compositor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace MoreUI {

namespace {

bool x11SelectionOwned(xcb_connection_t *c, int screen)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    auto free = [](void *p) { std::free(p); };
    // The 1 asks for an existing atom only, so a name that nobody has registered comes back as
    // XCB_ATOM_NONE. Replies are allocated with malloc and null on failure, hence the deleter and
    // the check.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(free)> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(name.size()), name.constData()), nullptr),
        free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), free);
    return owner && owner->owner != XCB_NONE;
}

} // namespace

bool compositorAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return true;
    if (platform != QLatin1String("xcb"))
        return false;
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    return c && x11SelectionOwned(c, 0);
}

} // namespace MoreUI
