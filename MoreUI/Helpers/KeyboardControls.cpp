#include "MoreUI/Helpers/KeyboardControls.h"

#include "MoreUI/Helpers/FocusedControlKeys.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace MoreUI {

namespace {

constexpr qreal ringWidth = 2;
constexpr qreal defaultRingRadius = 6;
constexpr char ringRadiusProperty[] = "MoreUI.focusRingRadius";

bool showsItsOwnFocus(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget->parentWidget());
}

} // namespace

// A ring over the focused widget, drawn just inside its rectangle so that no
// parent clips it, above its siblings and never in the pointer's way.
class FocusRingOverlay final : public QWidget
{
public:
    explicit FocusRingOverlay(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void track(QWidget *target)
    {
        m_target = target;
        if (parentWidget() != target->parentWidget())
            setParent(target->parentWidget());
        setGeometry(target->geometry());
        setVisible(target->isVisible());
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_target)
            return;
        const QVariant set = m_target->property(ringRadiusProperty);
        const qreal radius = std::min(set.isValid() ? set.toReal() : defaultRingRadius, height() / 2.0);
        const qreal inset = ringWidth / 2;
        const qreal r = std::max<qreal>(0, radius - inset);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(
            SystemColors::keyboardFocusIndicator(colorScheme(m_target) == ColorScheme::dark), ringWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), r, r);
    }

private:
    QPointer<QWidget> m_target;
};

KeyboardControls &KeyboardControls::attach(QWidget &window)
{
    if (auto *existing = window.findChild<KeyboardControls *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new KeyboardControls(window);
}

KeyboardControls::KeyboardControls(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget *, QWidget *now) { follow(now && now->window() == &m_window ? now : nullptr); });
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
        && m_window.testAttribute(Qt::WA_KeyboardFocusChange) && !showsItsOwnFocus(focus);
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

void KeyboardControls::afterTab(int key, Qt::KeyboardModifiers modifiers)
{
    // A control slid or scrolled out of sight is passed over, as far round
    // the chain as it goes.
    QWidget *focus = m_window.focusWidget();
    if (focus && focus->visibleRegion().isEmpty() && m_tabHops < maxTabHops) {
        ++m_tabHops;
        QKeyEvent again(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(focus, &again);
        return;
    }
    m_tabHops = 0;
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
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && focusedInWindow(watched))
            QMetaObject::invokeMethod(
                this, [this, tab = key->key(), modifiers = key->modifiers()] { afterTab(tab, modifiers); },
                Qt::QueuedConnection);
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

void setFocusRingRadius(QWidget &widget, qreal radius)
{
    widget.setProperty(ringRadiusProperty, radius);
}

} // namespace MoreUI
