/*
 * Links a row widget to its level: it registers under its id, follows highlight changes and
 * withdraws when disabled or destroyed. The level is held weakly, so each use first checks that it
 * still exists. Pointer calls come from the controller, while the keyboard reaches the row through
 * what it registered.
 */
#include "MoreUI/ContextMenu/ContextMenuCustRow.h"

#include "MoreUI/ContextMenu/ContextMenuCustLevel.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace MoreUI {

ContextMenuCustRow::ContextMenuCustRow(QWidget *parent)
    : QWidget(parent)
{
    // Focus has to stay on the panel, where the controller watches for keys.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ContextMenuCustRow::~ContextMenuCustRow()
{
    if (auto level = m_level.lock()) {
        disconnect(level.get(), nullptr, this, nullptr); // no redraw of a row going away
        level->unregisterRow(m_rowID);
    }
}

bool ContextMenuCustRow::isHighlighted() const
{
    const auto level = m_level.lock();
    return level && level->highlightedID() == m_rowID;
}

// Needed before the row can be highlighted or dismiss the menu; until then those calls do nothing.
void ContextMenuCustRow::attach(
    const std::shared_ptr<ContextMenuCustLevel> &level, std::function<void()> dismiss)
{
    m_level = level;
    m_dismiss = std::move(dismiss);
    connect(level.get(), &ContextMenuCustLevel::highlightChanged, this, &ContextMenuCustRow::lookChanged);
    // A row registers even when it is shown disabled; its trigger checks.
    registerWithLevel(*level);
    // Remembered so that enabledStateChanged() can tell a real change from a repeated notice.
    m_registeredEnabled = isRowEnabled();
}

void ContextMenuCustRow::pointerEntered()
{
    if (auto level = m_level.lock())
        level->setHighlight(m_rowID);
}

void ContextMenuCustRow::click()
{
    if (isRowEnabled())
        clicked();
}

std::function<bool()> ContextMenuCustRow::whileEnabled(std::function<void()> action)
{
    // The check happens when the action runs, not when it is registered. False, for a row that is
    // gone or disabled, tells the level to keep the menu open. The row is not touched after the
    // action, which may destroy it.
    return [row = QPointer(this), action = std::move(action)] {
        if (!row || !row->isRowEnabled())
            return false;
        action();
        return true;
    };
}

void ContextMenuCustRow::dismissMenu() const
{
    if (m_dismiss)
        m_dismiss();
}

QColor ContextMenuCustRow::rowColor(std::optional<QColor> normal) const
{
    // Disabled is tested first, so a highlighted row that can't be used still looks disabled.
    if (!isRowEnabled())
        return SystemColors::secondaryLabel(colorScheme(this) == ColorScheme::dark);
    if (isHighlighted())
        return Qt::white;
    return normal.value_or(palette().color(QPalette::WindowText));
}

void ContextMenuCustRow::paintHighlight(QPainter &painter) const
{
    if (!isHighlighted())
        return;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), highlightRadius, highlightRadius);
    painter.fillPath(shape, palette().color(QPalette::Highlight));
}

void ContextMenuCustRow::enabledStateChanged()
{
    const bool enabled = isRowEnabled();
    if (enabled == m_registeredEnabled)
        return;
    // Updated before anything is notified, so a nested call with the same state stops at the check
    // above.
    m_registeredEnabled = enabled;
    if (auto level = m_level.lock()) {
        if (enabled)
            registerWithLevel(*level);
        else
            level->unregisterRow(m_rowID);
    }
    lookChanged();
    // The container answers with a new frame report; a row enabled again can be reached by arrow
    // keys only after that.
    emit usabilityChanged();
}

void ContextMenuCustRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Qt also sends this when an ancestor is enabled or disabled, so that case is covered too.
    if (event->type() == QEvent::EnabledChange)
        enabledStateChanged();
}

} // namespace MoreUI
