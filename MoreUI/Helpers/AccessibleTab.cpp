/*
 * Makes buttons act as tabs through one dynamic property: its presence marks a button as a tab,
 * its value says whether it is the chosen one. The accessible interface, the key handling and the
 * public functions all read that property, so no separate list of tabs is kept. A key press finds
 * the neighbours among the parent's children, clicks the target if it is not chosen and then
 * focuses it. Choosing by click leaves the property alone; whoever handles the click reports the
 * new choice through setAccessibleTabSelected.
 */
#include "MoreUI/Helpers/AccessibleTab.h"

#include "MoreUI/Helpers/AccessibleNotice.h"
#include "MoreUI/Helpers/PlainAccessibleDrop.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QVariant>

#include <climits>
#include <optional>

namespace MoreUI {

namespace {

constexpr const char *selectedProperty = "_moreui_accessibleTabSelected";

class TabAccessible final : public QAccessibleWidget
{
public:
    explicit TabAccessible(QAbstractButton *button)
        : QAccessibleWidget(button, QAccessible::PageTab)
    { }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        // A tab without an accessible name is read by its caption.
        if (t == QAccessible::Name && text.isEmpty())
            text = button()->text();
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = accessibleTabSelected(*button());
        return s;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && button()->isEnabled())
            button()->click();
    }

private:
    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }
};

QAccessibleInterface *tabFactory(const QString &, QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    // Tests for presence, not truth: a tab that is not chosen holds false and still needs this
    // interface.
    if (button && button->property(selectedProperty).isValid())
        return new TabAccessible(button);
    return nullptr;
}

// Where an arrow, Home or End goes from `key`: one tab on (-1 or +1, round
// past either end), the first (INT_MIN) or the last (INT_MAX); none for other keys.
std::optional<int> stepOf(const QKeyEvent &key, Qt::LayoutDirection direction)
{
    // Arrows on the numeric keypad carry the keypad modifier and count as plain ones; with Shift,
    // Ctrl or Alt the key is left to others.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return std::nullopt;
    // Only Left and Right follow the layout direction; in a right-to-left row the next tab lies to
    // the left.
    const bool reversed = direction == Qt::RightToLeft;
    switch (key.key()) {
    case Qt::Key_Left:
        return reversed ? 1 : -1;
    case Qt::Key_Right:
        return reversed ? -1 : 1;
    case Qt::Key_Up:
        return -1;
    case Qt::Key_Down:
        return 1;
    case Qt::Key_Home:
        return INT_MIN;
    case Qt::Key_End:
        return INT_MAX;
    default:
        return std::nullopt;
    }
}

// The tabs beside `tab`, in their order, that the keys can reach.
QList<QAbstractButton *> reachableTabs(const QAbstractButton &tab)
{
    QList<QAbstractButton *> tabs;
    if (!tab.parentWidget())
        return tabs;
    // The order is that of the parent's child list, not of positions on screen.
    for (QObject *child : tab.parentWidget()->children()) {
        auto *button = qobject_cast<QAbstractButton *>(child);
        if (button && isAccessibleTab(*button) && button->isVisibleTo(tab.parentWidget())
            && button->isEnabled())
            tabs << button;
    }
    return tabs;
}

class TabListKeys final : public QObject
{
public:
    // Owned by its tab, so the filter and its reference go when the button does.
    explicit TabListKeys(QAbstractButton &tab)
        : QObject(&tab)
        , m_tab(tab)
    {
        tab.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto &key = static_cast<QKeyEvent &>(*event);
        const std::optional<int> step = stepOf(key, m_tab.layoutDirection());
        if (!step)
            return false;
        // Taking the override keeps the key from the window's shortcuts.
        key.accept();
        // Qt sends the override before the press. Moving on both would go two tabs for one key.
        if (event->type() == QEvent::KeyPress)
            move(*step);
        return true;
    }

private:
    void move(int step)
    {
        const QList<QAbstractButton *> tabs = reachableTabs(m_tab);
        const qsizetype at = tabs.indexOf(&m_tab);
        // The tab itself is missing from the list when it is disabled or hidden, and then there is
        // no place to step from.
        if (at < 0)
            return;
        const qsizetype count = tabs.size();
        // The two extremes are handled before any sum, which they would overflow. Adding count
        // keeps the remainder from going negative: of 3 tabs, -1 from tab 0 gives (0 - 1 + 3) % 3
        // = 2, and +1 from tab 2 gives 0.
        const qsizetype to = step == INT_MIN ? 0 : step == INT_MAX ? count - 1 : (at + step + count) % count;
        QAbstractButton *target = tabs[to];
        // The focus moves by keys: the tab it comes to shows its ring.
        m_tab.window()->setAttribute(Qt::WA_KeyboardFocusChange);
        if (!accessibleTabSelected(*target))
            target->click();
        // The reason follows the position reached, not the key: going round from the last tab to
        // the first counts as backwards.
        target->setFocus(to < at ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }

    QAbstractButton &m_tab;
};

} // namespace

void makeAccessibleTab(QAbstractButton &button)
{
    static const bool installed = [] {
        QAccessible::installFactory(tabFactory);
        return true;
    }();
    Q_UNUSED(installed)
    button.setProperty(selectedProperty, false);
    // Not kept here, since the button owns it.
    new TabListKeys(button);
    dropPlainAccessible<TabAccessible>(button);
}

bool isAccessibleTab(const QWidget &widget)
{
    return qobject_cast<const QAbstractButton *>(&widget) && widget.property(selectedProperty).isValid();
}

void setAccessibleTabSelected(QAbstractButton &button, bool selected)
{
    if (accessibleTabSelected(button) == selected)
        return;
    // Stored before the events go out, so a listener that asks for the state on hearing them gets
    // the new one.
    button.setProperty(selectedProperty, selected);
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(&button, changed);
    tellAccessibility(event);
    // Qt 6.4's AT-SPI bridge passes on no change of the selected state; it
    // reports a selection event as one, with the state the element has now.
    QAccessibleEvent selection(&button, selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    tellAccessibility(selection);
}

bool accessibleTabSelected(const QAbstractButton &button)
{
    return button.property(selectedProperty).toBool();
}

} // namespace MoreUI
