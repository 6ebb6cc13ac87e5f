#pragma once

#include "Platform/GlobalHotKey.h"

#include <QAbstractNativeEventFilter>

#include <optional>
#include <vector>

struct xcb_connection_t;

namespace Platform {

// A hot key grabbed on the X server's root window, together with its Caps Lock
// and Num Lock variants so that it works whatever lock is on. A chord that
// another client has grabbed is reported as taken and left to it. Key presses
// arrive through the application's native event filter on `connection`.
class X11GlobalHotKey final : public GlobalHotKey, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    X11GlobalHotKey(xcb_connection_t *connection, quint32 rootWindow, QObject *parent = nullptr);
    ~X11GlobalHotKey() override;

    Status grab(QKeyCombination chord) override;
    void release() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // The X key symbol of a Qt key, or none for a key without one.
    static std::optional<quint32> keySymbol(Qt::Key key);

private:
    struct Grab
    {
        quint8 keycode = 0;
        quint16 modifiers = 0;
        std::vector<quint16> lockVariants;
    };

    std::optional<quint8> keycodeOf(quint32 symbol) const;
    quint16 numLockMask() const;
    std::vector<quint16> lockVariants() const;

    xcb_connection_t *m_connection;
    quint32 m_root;
    std::optional<Grab> m_grab;
};

} // namespace Platform
