#include "Tavelune/StatsPanel/StatsElementKeys.h"

#include "Tavelune/StatsPanel/StatsAccessibleElements.h"

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/FocusRingOverlay.h"
#include "MoreUI/Helpers/KeyboardControls.h"

#include <QAccessible>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace Tavelune {

namespace {

constexpr qreal elementRingRadius = 5;

bool isElementKey(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// The place Alt and an arrow move a part by; none for any other key.
std::optional<int> moveStep(const QKeyEvent &key)
{
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return 1;
    default:
        return std::nullopt;
    }
}

} // namespace

StatsElementKeys::StatsElementKeys(QWidget &widget, StatsAccessibleElements &elements)
    : StatsElementKeys(widget,
        Parts { [&elements] { return elements.accessibleElementCount(); },
            [&elements](int index) {
                const StatsAccessibleElement e = elements.accessibleElement(index);
                return Part { e.rect, e.activatable, e.selectable, e.selected };
            },
            [&elements](int index) { elements.activateAccessibleElement(index); } })
{ }

StatsElementKeys::StatsElementKeys(QWidget &widget, Parts parts)
    : QObject(&widget)
    , m_widget(widget)
    , m_parts(std::move(parts))
{
    widget.setFocusPolicy(Qt::TabFocus);
    MoreUI::setMarksItsOwnFocus(widget);
    widget.installEventFilter(this);
}

std::vector<int> StatsElementKeys::pressable() const
{
    std::vector<int> found;
    const int count = m_parts.count();
    for (int i = 0; i < count; ++i)
        if (m_parts.part(i).pressable)
            found.push_back(i);
    return found;
}

int StatsElementKeys::selectedOrFirst() const
{
    const std::vector<int> all = pressable();
    if (all.empty())
        return -1;
    for (const int i : all)
        if (m_parts.part(i).chosen)
            return i;
    return all.front();
}

void StatsElementKeys::moveTo(int index, bool pressIt)
{
    m_current = index;
    m_count = m_parts.count();
    if (pressIt && index >= 0 && m_parts.part(index).choice)
        m_parts.press(index);
    refresh();
    tellFocusedPart();
}

void StatsElementKeys::tellFocusedPart()
{
    if (m_current < 0 || m_current >= m_parts.count() || !m_widget.hasFocus())
        return;
    QAccessibleEvent focused(&m_widget, QAccessible::Focus);
    focused.setChild(m_current);
    MoreUI::tellAccessibility(focused);
}

bool StatsElementKeys::movesFocusedPart(const QKeyEvent &key) const
{
    return m_parts.move && moveStep(key) && m_current >= 0 && m_current < m_parts.count()
        && m_parts.part(m_current).movable;
}

void StatsElementKeys::press()
{
    if (m_current >= 0 && m_current < m_parts.count())
        m_parts.press(m_current);
}

void StatsElementKeys::followParts()
{
    // The parts move as the widget redraws them (a ribbon scrolled or drew
    // older days before the others, a period changed): when there are more
    // or fewer of them, the focus among choices is the chosen one.
    if (const int count = m_parts.count(); m_current >= count
        || (count != std::exchange(m_count, count) && m_current >= 0 && m_parts.part(m_current).choice))
        m_current = selectedOrFirst();
}

void StatsElementKeys::refresh()
{
    const bool ringed = m_widget.hasFocus() && m_current >= 0 && m_current < m_parts.count()
        && m_widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!ringed) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (!m_ring)
        m_ring = new MoreUI::FocusRingOverlay(&m_widget);
    m_ring->ringPart(&m_widget, m_parts.part(m_current).rect, elementRingRadius);
}

bool StatsElementKeys::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        // Back from a menu or a window that a part opened, the focus is on that part again.
        const Qt::FocusReason reason = static_cast<QFocusEvent &>(*event).reason();
        const bool back = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
        if (!back || m_current < 0 || m_current >= m_parts.count())
            m_current = selectedOrFirst();
        m_count = m_parts.count();
        // Only after the focus went in does Qt mark the window as moved about
        // by keys, and tell assistive technology that the widget as a whole
        // has the focus: the part is ringed and told after that, so a screen
        // reader ends on the part.
        QMetaObject::invokeMethod(
            this,
            [this] {
                followParts();
                refresh();
                tellFocusedPart();
            },
            Qt::QueuedConnection);
        break;
    }
    case QEvent::FocusOut:
        refresh();
        break;
    case QEvent::Paint:
        followParts();
        refresh();
        break;
    case QEvent::ShortcutOverride:
        // Taking the override keeps these keys from the window's shortcuts.
        if (isElementKey(static_cast<QKeyEvent &>(*event))
            || movesFocusedPart(static_cast<QKeyEvent &>(*event))) {
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto &key = static_cast<QKeyEvent &>(*event);
        if (movesFocusedPart(key)) {
            if (const std::optional<int> moved = m_parts.move(m_current, *moveStep(key)))
                moveTo(*moved, false);
            return true;
        }
        if (!isElementKey(key))
            break;
        if (key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
            if (!key.isAutoRepeat())
                press();
            return true;
        }
        const std::vector<int> all = pressable();
        if (all.empty())
            return true;
        auto at = std::find(all.begin(), all.end(), m_current);
        size_t position = at == all.end() ? 0 : size_t(at - all.begin());
        if (key.key() == Qt::Key_Home)
            position = 0;
        else if (key.key() == Qt::Key_End)
            position = all.size() - 1;
        else if (key.key() == Qt::Key_Left || key.key() == Qt::Key_Up)
            position = position == 0 ? 0 : position - 1;
        else if (at != all.end())
            position = std::min(position + 1, all.size() - 1);
        moveTo(all[position], true);
        return true;
    }
    default:
        break;
    }
    return false;
}

} // namespace Tavelune
