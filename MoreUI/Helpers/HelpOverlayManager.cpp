#include "MoreUI/Helpers/HelpOverlayManager.h"

#include "Platform/DispatchQueue.h"
#include "Vodoziriru/Flow/Published+flow.h"

#include <QApplication>
#include <QKeyEvent>

namespace MoreUI {

namespace {

constexpr Qt::KeyboardModifiers heldModifierMask
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::GroupSwitchModifier;

// The modifier a modifier key stands for; none for other keys. Caps Lock
// changes no modifier but is a modifier key all the same.
std::optional<Qt::KeyboardModifiers> modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    case Qt::Key_AltGr:
        return Qt::GroupSwitchModifier;
    case Qt::Key_CapsLock:
        return Qt::NoModifier;
    default:
        return std::nullopt;
    }
}

} // namespace

// Sees every key event on its way into a window and reports, for presses
// and releases of modifier keys, the modifiers held after the event.
// Platforms differ in whether a modifier key's own event counts its
// modifier, so it is added on a press and taken away on a release.
class HelpOverlayManager::Monitor final : public QObject
{
public:
    explicit Monitor(HelpOverlayManager &manager)
        : m_manager(&manager)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if (!m_manager || !watched->isWindowType() || (!press && event->type() != QEvent::KeyRelease))
            return false;
        const auto &key = static_cast<const QKeyEvent &>(*event);
        const auto own = modifierOfKey(key.key());
        if (!own)
            return false;
        Qt::KeyboardModifiers held = key.modifiers() & heldModifierMask;
        held = press ? held | *own : held & ~*own;
        m_manager->flagsChanged(held);
        return false;
    }

private:
    QPointer<HelpOverlayManager> m_manager;
};

HelpOverlayManager &HelpOverlayManager::shared()
{
    static auto *manager = new HelpOverlayManager;
    return *manager;
}

HelpOverlayManager::HelpOverlayManager()
    : m_pool(Vodoziriru::Flow::Pool::create(Platform::DispatchQueue::global(Platform::QoS::normal)))
{
    installMonitor();
    // The signal runs on a queue of its own; the watch is replaced on the main
    // thread, where key events are delivered.
    Vodoziriru::Flow::flow(flagsToReact, m_pool)
        ->onUpdate(this, Platform::DispatchQueue::main(),
            [](HelpOverlayManager &manager, const Qt::KeyboardModifiers &) { manager.installMonitor(); });
}

HelpOverlayManager::~HelpOverlayManager() = default;

void HelpOverlayManager::installMonitor()
{
    m_monitor.reset();
    m_monitor = std::make_unique<Monitor>(*this);
}

void HelpOverlayManager::flagsChanged(Qt::KeyboardModifiers held)
{
    const Qt::KeyboardModifiers wanted = flagsToReact.get();
    m_isShowing = (wanted & ~held) == Qt::KeyboardModifiers();
    if (held == wanted && !m_shownAtLeastOnce.get())
        m_shownAtLeastOnce = true;
}

} // namespace MoreUI
