/*
 * Shows the settings tabs as tool buttons, each driven by a checkable action, and reports choices
 * without changing the page itself. A click triggers the action, which emits chosen(); a key goes
 * from the button through stepRequested() to step(), which emits chosen() too and then moves the
 * focus. The owner answers with showSelected(), which sets the checks, the Tab stop and the
 * accessible selection. An accessible factory, installed by the first list, gives buttons and list
 * their roles.
 */
#include "Tavelune/Settings/SettingsTabList.h"

#include "MoreUI/Helpers/ClickingButtonAccessible.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/StyleFocusRing.h"
#include "MoreUI/Painting/SymbolIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace Tavelune {

namespace {

// Qt reads a checkable tool button as a check box whose "Toggle" checks it
// without running its action, so a screen reader's user could not change the
// page: a tab is a page tab, selected while its page is shown.
class TabAccessible final : public MoreUI::ClickingButtonAccessible
{
public:
    explicit TabAccessible(SettingsTabButton *tab)
        : ClickingButtonAccessible(tab, QAccessible::PageTab)
    { }

    QString text(QAccessible::Text t) const override
    {
        // The tool tip repeats the label: a tab has no description of its own.
        if (t == QAccessible::Description)
            return button()->accessibleDescription();
        return ClickingButtonAccessible::text(t);
    }

    QAccessible::State state() const override
    {
        // Starts from the button's ordinary state and turns its check into a selection, clearing
        // both check flags so that the tab is not announced as a check box too. Each enabled tab
        // counts as focusable, even one whose focus policy is NoFocus.
        QAccessible::State s = ClickingButtonAccessible::state();
        s.selectable = true;
        s.selected = button()->isChecked();
        s.focusable = button()->isEnabled();
        s.checkable = false;
        s.checked = false;
        return s;
    }
};

QAccessibleInterface *tabsFactory(const QString &className, QObject *object)
{
    // The factory is asked about objects of other classes as well: null leaves those to the other
    // factories, and the widget test comes before the casts below.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("Tavelune::SettingsTabButton"))
        return new TabAccessible(static_cast<SettingsTabButton *>(object));
    if (className == QLatin1String("Tavelune::SettingsTabList"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::PageTabList);
    return nullptr;
}

} // namespace

SettingsTabButton::SettingsTabButton(QAction *item, QWidget *parent)
    : QToolButton(parent)
{
    // The button takes its text, icon and checked state from the action and triggers it when
    // clicked, so showSelected() need only set the action's check.
    setDefaultAction(item);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(22, 22));
    // No tab is a Tab stop until showSelected() makes the shown one so.
    setFocusPolicy(Qt::NoFocus);
    MoreUI::setMarksItsOwnFocus(*this);
}

void SettingsTabButton::keyPressEvent(QKeyEvent *event)
{
    // Arrows on the keypad count too; with another modifier, such as Shift or Ctrl, the key goes
    // to the base class.
    if (!(event->modifiers() & ~Qt::KeypadModifier)) {
        // Only Left and Right are mirrored: in a right-to-left layout Left asks for +1, while Up
        // still asks for -1.
        const bool reversed = layoutDirection() == Qt::RightToLeft;
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            emit stepRequested(reversed && event->key() == Qt::Key_Left ? 1 : -1);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            emit stepRequested(reversed && event->key() == Qt::Key_Right ? -1 : 1);
            return;
        case Qt::Key_Home:
            // A step of the full count cannot come from an arrow, and step() reads it as a jump to
            // the first or last tab.
            emit stepRequested(-int(allSettingTabs.size()));
            return;
        case Qt::Key_End:
            emit stepRequested(int(allSettingTabs.size()));
            return;
        default:
            break;
        }
    }
    QToolButton::keyPressEvent(event);
}

void SettingsTabButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    MoreUI::paintStyleFocusRing(painter, *this, rect());
}

SettingsTabList::SettingsTabList(QWidget *parent)
    : QWidget(parent)
{
    // The static makes the installation happen once, however many lists are created.
    static const bool installed = [] {
        QAccessible::installFactory(tabsFactory);
        return true;
    }();
    Q_UNUSED(installed)
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this));
    auto *group = new QActionGroup(this);
    group->setExclusive(true);
    const QColor iconColour = palette().color(QPalette::WindowText);
    for (SettingTab each : allSettingTabs) {
        auto *item = new QAction(MoreUI::SymbolIcons::icon(toolbarSymbol(each), iconColour),
            MoreUI::localized(toolbarLabelKey(each)), this);
        item->setObjectName(toolbarIdentifier(each));
        item->setCheckable(true);
        group->addAction(item);
        // Listens to triggered, not toggled: showSelected() checks actions by code, which does not
        // trigger them, so marking a tab never comes back as a new choice.
        connect(item, &QAction::triggered, this, [this, each] { emit chosen(each); });
        auto *button = new SettingsTabButton(item, this);
        connect(button, &SettingsTabButton::stepRequested, this, [this, each](int by) { step(each, by); });
        layout->addWidget(button);
        // The tab's value is the index in both arrays, so the values must run from 0 to 4. step()
        // also counts on allSettingTabs being in that order.
        m_items[size_t(each)] = item;
        m_buttons[size_t(each)] = button;
    }
}

void SettingsTabList::showSelected(SettingTab tab)
{
    // On the first call `before` is empty, so only the new tab is announced. When the same tab is
    // shown again, nothing is.
    const std::optional<SettingTab> before = std::exchange(m_shown, tab);
    // A tab chosen by the pointer or a screen reader while another tab has
    // the focus takes the focus along: the others are no Tab stops.
    const bool focusOnTabs
        = std::ranges::any_of(m_buttons, [](const SettingsTabButton *button) { return button->hasFocus(); });
    for (SettingTab each : allSettingTabs) {
        m_items[size_t(each)]->setChecked(each == tab);
        m_buttons[size_t(each)]->setFocusPolicy(each == tab ? Qt::TabFocus : Qt::NoFocus);
        if (before != tab && (each == tab || each == before)) {
            QAccessible::State changed;
            // The flag says which state changed, not its new value; that is read from
            // TabAccessible::state(), so the check is set first.
            changed.selected = true;
            QAccessibleStateChangeEvent event(m_buttons[size_t(each)], changed);
            QAccessible::updateAccessibility(&event);
        }
    }
    if (focusOnTabs)
        m_buttons[size_t(tab)]->setFocus(Qt::OtherFocusReason);
}

void SettingsTabList::step(SettingTab from, int by)
{
    // The focus moves by keys: the tab it comes to shows its ring.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Adding the count keeps the sum from going negative, where % would give a negative index:
    // from tab 0 by -1 is (0 - 1 + 5) % 5 = 4. Steps of -5 and 5 do not wrap but give 0 and 4.
    const int count = int(allSettingTabs.size());
    const int to = by <= -count ? 0 : by >= count ? count - 1 : (int(from) + by + count) % count;
    const SettingTab target = allSettingTabs[size_t(to)];
    // Sent before the focus moves, so a receiver that calls showSelected() at once has already
    // made the target the Tab stop.
    emit chosen(target);
    m_buttons[size_t(target)]->setFocus(by < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

} // namespace Tavelune
