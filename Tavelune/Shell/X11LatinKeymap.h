#pragma once

#include <QAbstractNativeEventFilter>
#include <QChar>

#include <memory>
#include <optional>

namespace Tavelune {

// The Latin character of a physical key on X11, whatever layout group is
// active: what the key types without modifiers in the first group of the
// keyboard map that gives a printable ASCII character there. The map is read
// through XKB on first use and read again after the keyboard map changes.
// Without an X server every key answers none. Main thread.
class X11LatinKeymap final : public QAbstractNativeEventFilter
{
public:
    static X11LatinKeymap &shared();

    ~X11LatinKeymap() override;

    // `keycode` is the X key code (a key event's native scan code).
    std::optional<QChar> latinCharacter(quint32 keycode);
    // Whether a map is held now (false before the first look-up and after a change).
    bool holdsMap() const { return bool(m_map); }
    void forgetMap();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    X11LatinKeymap();
    struct Map;

    void *m_display = nullptr;
    int m_xkbEventBase = -1;
    std::unique_ptr<Map> m_map;
};

} // namespace Tavelune
