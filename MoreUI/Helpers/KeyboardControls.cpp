#include "MoreUI/Helpers/KeyboardControls.h"

#include "MoreUI/Helpers/FocusRingOverlay.h"
#include "MoreUI/Helpers/FocusedControlKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace MoreUI {

namespace {

constexpr char ownFocusProperty[] = "MoreUI.marksItsOwnFocus";

// Whether the latest press of a key, a mouse button or a touch the program
// had was a key's.
class LastPress final : public QObject
{
public:
    static LastPress &watch()
    {
        static QPointer<LastPress> watching;
        if (!watching)
            watching = new LastPress(qApp);
        return *watching;
    }

    bool byKeys() const { return m_byKeys; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_byKeys = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            m_byKeys = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    explicit LastPress(QObject *parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
    }

    bool m_byKeys = false;
};

// Whether nothing of `widget` shows, slid or scrolled out of its frame. What
// its children show counts: the region of a scroll area itself is empty where
// its viewport covers it whole.
bool outOfSight(const QWidget &widget)
{
    if (!widget.visibleRegion().isEmpty())
        return false;
    const QList<QWidget *> children = widget.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    return std::ranges::none_of(children,
        [](const QWidget *child) { return !child->isWindow() && child->isVisible() && !outOfSight(*child); });
}

bool takesKeyboardControls(const QWidget &window)
{
    switch (window.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::Popup:
        break;
    default:
        return false;
    }
    return !qobject_cast<const QMenu *>(&window) && !qobject_cast<const QAbstractItemView *>(&window)
        && !window.inherits("QComboBoxPrivateContainer");
}

// Attaches the controls to each window of the program as it shows.
class WindowWatcher final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && takesKeyboardControls(*widget))
                KeyboardControls::attach(*widget);
        }
        return false;
    }
};

} // namespace

KeyboardControls &KeyboardControls::attach(QWidget &window)
{
    if (auto *existing = window.findChild<KeyboardControls *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new KeyboardControls(window);
}

void KeyboardControls::attachToEveryWindow()
{
    static QPointer<WindowWatcher> watcher;
    if (watcher)
        return;
    watcher = new WindowWatcher(qApp);
    qApp->installEventFilter(watcher);
}

KeyboardControls::KeyboardControls(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    LastPress::watch();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget *, QWidget *now) { follow(now && now->window() == &m_window ? now : nullptr); });
    // Attached as the window shows.
    if (window.isVisible())
        ringIfOpenedByKeys();
}

void KeyboardControls::ringIfOpenedByKeys()
{
    if (!LastPress::watch().byKeys() || m_window.testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    m_window.setAttribute(Qt::WA_KeyboardFocusChange);
    follow(m_window.focusWidget());
    // Controls that ring themselves draw it at their next paint.
    if (QWidget *focus = m_window.focusWidget())
        focus->update();
}

QWidget *KeyboardControls::ringedWidget() const
{
    return m_ring && m_ring->isVisibleTo(m_window.window()) ? m_focus.data() : nullptr;
}

QWidget *KeyboardControls::ring() const
{
    return ringedWidget() ? m_ring.data() : nullptr;
}

void KeyboardControls::follow(QWidget *focus)
{
    if (m_focus && m_focus != focus)
        m_focus->removeEventFilter(this);
    const bool ringed = focus && focus != &m_window && focus->parentWidget()
        && m_window.testAttribute(Qt::WA_KeyboardFocusChange) && !showsItsOwnFocus(*focus);
    if (!ringed) {
        m_focus = nullptr;
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (m_focus != focus) {
        m_focus = focus;
        focus->installEventFilter(this);
    }
    placeRing();
}

void KeyboardControls::afterTab()
{
    // A control slid or scrolled out of sight is passed over, as far round
    // the chain as it goes.
    m_tabPending = false;
    QWidget *focus = m_window.focusWidget();
    if (focus && outOfSight(*focus) && m_tabHops < maxTabHops) {
        ++m_tabHops;
        QKeyEvent again(QEvent::KeyPress, m_tabKey, m_tabModifiers);
        QCoreApplication::sendEvent(focus, &again);
        return;
    }
    m_tabHops = 0;
    const bool passedOver = m_passingOver.has_value();
    m_passingOver.reset();
    if (passedOver && focus) {
        QAccessibleEvent reached(focus, QAccessible::Focus);
        tellAccessibility(reached);
    }
    // Tab that finds no other control leaves the focus where it was and tells
    // nobody: the ring is placed here as well.
    follow(focus);
}

void KeyboardControls::placeRing()
{
    if (!m_focus)
        return;
    if (!m_ring)
        m_ring = new FocusRingOverlay(m_focus->parentWidget());
    m_ring->track(m_focus);
}

QWidget *KeyboardControls::focusedInWindow(QObject *receiver) const
{
    if (!receiver->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(receiver);
    if (widget->window() != &m_window || widget != m_window.focusWidget())
        return nullptr;
    return widget;
}

bool KeyboardControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_focus) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            placeRing();
            break;
        default:
            break;
        }
    }
    switch (event->type()) {
    case QEvent::Show:
        if (watched == &m_window)
            ringIfOpenedByKeys();
        break;
    case QEvent::FocusIn: {
        // Qt tells the focus right after this event: a control out of sight
        // that Tab passes over is not told (afterTab tells where it stops).
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        QWidget *focus = focusedInWindow(watched);
        if (m_tabPending && focus && !m_passingOver
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && outOfSight(*focus))
            m_passingOver.emplace();
        break;
    }
    case QEvent::ShortcutOverride: {
        // Taking the override keeps the key from the window's shortcuts.
        auto *key = static_cast<QKeyEvent *>(event);
        QWidget *focus = focusedInWindow(watched);
        if (focus && focusedControlTakesKey(focus, key->key(), key->modifiers())) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // One look after the latest Tab, however often the press is seen on its way.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && focusedInWindow(watched)) {
            m_tabKey = key->key();
            m_tabModifiers = key->modifiers();
            if (!std::exchange(m_tabPending, true))
                QMetaObject::invokeMethod(this, &KeyboardControls::afterTab, Qt::QueuedConnection);
        }
        auto *button = qobject_cast<QAbstractButton *>(focusedInWindow(watched));
        const bool activates = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (button && activates && !(key->modifiers() & ~Qt::KeypadModifier)
            && focusedControlTakesKey(button, key->key(), Qt::NoModifier)) {
            if (!key->isAutoRepeat())
                button->click();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void setMarksItsOwnFocus(QWidget &widget)
{
    widget.setProperty(ownFocusProperty, true);
}

bool showsItsOwnFocus(const QWidget &widget)
{
    // A field that takes text shows its caret (a spin box's line edit for the
    // box); one that only shows a text shows nothing of its focus.
    return takesText(&widget) || takesText(widget.parentWidget())
        || qobject_cast<const QAbstractItemView *>(&widget) || widget.property(ownFocusProperty).toBool();
}

} // namespace MoreUI
