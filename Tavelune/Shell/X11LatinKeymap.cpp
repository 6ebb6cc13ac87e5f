/*
 * Answers which printable ASCII character an X key code types without modifiers, from a copy of
 * the server's key map. The first look-up fetches the copy, and the event filter drops it when an
 * event reports a changed map, so the next look-up fetches again. Without an X display that has
 * XKB, m_display stays null and look-ups give nothing.
 */
#include "Tavelune/Shell/X11LatinKeymap.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>

namespace Tavelune {

namespace {

// The XKB events that say the key map changed: a new keyboard, a new map.
constexpr quint8 xkbNewKeyboardNotify = 0;
constexpr quint8 xkbMapNotify = 1;

} // namespace

struct X11LatinKeymap::Map
{
    XkbDescPtr description = nullptr;

    ~Map()
    {
        // True frees every part and the description itself, so the mask of 0 plays no role.
        if (description)
            XkbFreeKeyboard(description, 0, True);
    }
};

X11LatinKeymap &X11LatinKeymap::shared()
{
    // Never deleted, so its destructor does not run during exit, after the application object is
    // gone.
    static X11LatinKeymap *instance = new X11LatinKeymap;
    return *instance;
}

X11LatinKeymap::X11LatinKeymap()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &m_xkbEventBase, &errorBase, &major, &minor))
        return;
    // Set only once all checks have passed: a display here also means that the filter is
    // installed, which the destructor relies on.
    m_display = display;
    qGuiApp->installNativeEventFilter(this);
}

X11LatinKeymap::~X11LatinKeymap()
{
    if (m_display && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void X11LatinKeymap::forgetMap()
{
    m_map.reset();
}

std::optional<QChar> X11LatinKeymap::latinCharacter(quint32 keycode)
{
    if (!m_display)
        return std::nullopt;
    if (!m_map) {
        XkbDescPtr description
            = XkbGetMap(static_cast<Display *>(m_display), XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
        if (!description)
            return std::nullopt;
        m_map = std::make_unique<Map>();
        m_map->description = description;
    }
    XkbDescPtr xkb = m_map->description;
    // Checked before the cast because KeyCode has 8 bits: 300 would wrap to 44 and name another
    // key.
    if (keycode < xkb->min_key_code || keycode > xkb->max_key_code)
        return std::nullopt;
    const auto code = ::KeyCode(keycode);
    // Level 0 is the unshifted one. With Cyrillic as group 0 and US as group 1, the Cyrillic
    // symbol lies above 126, so the US letter is returned.
    for (int group = 0; group < XkbKeyNumGroups(xkb, code); ++group) {
        const KeySym symbol = XkbKeySymEntry(xkb, code, 0, group);
        // Latin-1 key symbols of printable ASCII are the characters themselves; no space.
        if (symbol >= 33 && symbol <= 126)
            return QChar(char16_t(symbol));
    }
    return std::nullopt;
}

bool X11LatinKeymap::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client; masking it leaves the event code.
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY)
        forgetMap();
    else if (type == m_xkbEventBase && (event->pad0 == xkbNewKeyboardNotify || event->pad0 == xkbMapNotify))
        forgetMap();
    // False lets Qt handle the event too; it needs the same map changes.
    return false;
}

} // namespace Tavelune
