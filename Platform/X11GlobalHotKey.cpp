/*
 * Turns a Qt key chord into X key grabs on the root window and reports its presses as a signal.
 * grab() drops the old grab, maps the key to a symbol and then to a keycode, and asks the server
 * for one grab per lock-key combination. The result is kept in m_grab, which release() uses to
 * undo it and nativeEventFilter() to recognise the chord. The filter is installed for the object's
 * whole life, but passes events on while m_grab is empty.
 */
#include "Platform/X11GlobalHotKey.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Platform {

namespace {

constexpr quint8 badAccess = 10;
constexpr quint32 numLockSymbol = 0xff7f;

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// Ctrl+Alt gives 0x04 | 0x08 = 0x0c. Alt and Meta are taken to sit on Mod1 and Mod4.
quint16 modifierMask(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

X11GlobalHotKey::X11GlobalHotKey(xcb_connection_t *connection, quint32 rootWindow, QObject *parent)
    : GlobalHotKey(parent)
    , m_connection(connection)
    , m_root(rootWindow)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11GlobalHotKey::~X11GlobalHotKey()
{
    release();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<quint32> X11GlobalHotKey::keySymbol(Qt::Key key)
{
    // Letters come first because the printable range below also covers them and would give the
    // capital's symbol; Key_B gives 0x62, the lower-case b.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key - Qt::Key_A + 'a');
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return quint32(key);
    // Function keys are consecutive in both numberings: F5 is 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return quint32(0xffbe + (key - Qt::Key_F1));
    static const std::pair<Qt::Key, quint32> named[] {
        { Qt::Key_Escape, 0xff1b },
        { Qt::Key_Tab, 0xff09 },
        { Qt::Key_Backspace, 0xff08 },
        { Qt::Key_Return, 0xff0d },
        { Qt::Key_Enter, 0xff8d },
        { Qt::Key_Insert, 0xff63 },
        { Qt::Key_Delete, 0xffff },
        { Qt::Key_Pause, 0xff13 },
        { Qt::Key_Print, 0xff61 },
        { Qt::Key_Home, 0xff50 },
        { Qt::Key_End, 0xff57 },
        { Qt::Key_Left, 0xff51 },
        { Qt::Key_Up, 0xff52 },
        { Qt::Key_Right, 0xff53 },
        { Qt::Key_Down, 0xff54 },
        { Qt::Key_PageUp, 0xff55 },
        { Qt::Key_PageDown, 0xff56 },
    };
    for (const auto &[qt, symbol] : named) {
        if (qt == key)
            return symbol;
    }
    return std::nullopt;
}

std::optional<quint8> X11GlobalHotKey::keycodeOf(quint32 symbol) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    const quint8 first = setup->min_keycode;
    // Keycodes 8 to 255 give 248, which still fits the quint8 that the request takes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Reply<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, quint8(count)), nullptr));
    if (!map)
        return std::nullopt;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perKey = map->keysyms_per_keycode;
    // The reply is a flat table with perKey symbols for each keycode. With 7 per key and a first
    // keycode of 8, index 210 is row 30, keycode 38. A match in any column counts, and the lowest
    // keycode wins.
    for (int code = 0; code < count; ++code) {
        for (int column = 0; column < perKey; ++column) {
            if (symbols[code * perKey + column] == symbol)
                return quint8(first + code);
        }
    }
    return std::nullopt;
}

quint16 X11GlobalHotKey::numLockMask() const
{
    const std::optional<quint8> numLock = keycodeOf(numLockSymbol);
    const Reply<xcb_get_modifier_mapping_reply_t> map(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!numLock || !map)
        return XCB_MOD_MASK_2;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(map.get());
    const int perModifier = map->keycodes_per_modifier;
    // Rows stand in the order of the mask bits, so Num Lock found in row 4 gives 1 << 4 = 0x10,
    // which is Mod2.
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (codes[modifier * perModifier + i] == *numLock)
                return quint16(1 << modifier);
        }
    }
    return XCB_MOD_MASK_2;
}

std::vector<quint16> X11GlobalHotKey::lockVariants() const
{
    const quint16 numLock = numLockMask();
    // X matches a grab's modifiers exactly, so each lock state needs its own grab. The variant
    // with both locks has to stay last: nativeEventFilter() reads it as the full lock mask.
    return { 0, XCB_MOD_MASK_LOCK, numLock, quint16(XCB_MOD_MASK_LOCK | numLock) };
}

GlobalHotKey::Status X11GlobalHotKey::grab(QKeyCombination chord)
{
    release();
    if (chord.key() == Qt::Key(0) || chord.key() == Qt::Key_unknown) {
        setStatus(Status::none);
        return status();
    }
    const std::optional<quint32> symbol = keySymbol(chord.key());
    const std::optional<quint8> keycode = symbol ? keycodeOf(*symbol) : std::nullopt;
    if (!keycode) {
        setStatus(Status::unsupported);
        return status();
    }
    const quint16 modifiers = modifierMask(chord.keyboardModifiers());
    const std::vector<quint16> variants = lockVariants();
    std::vector<xcb_void_cookie_t> cookies;
    for (quint16 variant : variants) {
        cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, modifiers | variant, *keycode,
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool taken = false;
    for (const xcb_void_cookie_t &cookie : cookies) {
        const Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        if (error && error->error_code == badAccess)
            taken = true;
    }
    if (taken) {
        // Give back the variants that were granted: the chord is another program's.
        for (quint16 variant : variants)
            xcb_ungrab_key(m_connection, *keycode, m_root, modifiers | variant);
        xcb_flush(m_connection);
        setStatus(Status::taken);
        return status();
    }
    // The variants are kept as requested, since release() must undo the same set even if Num Lock
    // has moved to another modifier by then.
    m_grab = Grab { *keycode, modifiers, variants };
    setStatus(Status::registered);
    return status();
}

void X11GlobalHotKey::release()
{
    if (!m_grab)
        return;
    for (quint16 variant : m_grab->lockVariants)
        xcb_ungrab_key(m_connection, m_grab->keycode, m_root, m_grab->modifiers | variant);
    xcb_flush(m_connection);
    m_grab.reset();
    setStatus(Status::none);
}

bool X11GlobalHotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_grab || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Masks off the flag that X sets on events made with SendEvent.
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (key->event != m_root || key->detail != m_grab->keycode)
        return false;
    // The last variant holds every lock modifier.
    const quint16 held = key->state & 0xff & ~m_grab->lockVariants.back();
    // With Ctrl and Num Lock down, state 0x14 less the locks 0x12 leaves 0x04 and matches Ctrl;
    // with Shift held as well 0x05 is left and the event is passed on.
    if (held != m_grab->modifiers)
        return false;
    // The release is consumed too, but without a signal.
    if (type == XCB_KEY_PRESS)
        Q_EMIT pressed();
    return true;
}

} // namespace Platform
