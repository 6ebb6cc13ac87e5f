#include "MoreUI/Helpers/AccessibleTab.h"

#include "MoreUI/Helpers/AccessibleNotice.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QVariant>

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
    if (button && button->property(selectedProperty).isValid())
        return new TabAccessible(button);
    return nullptr;
}

} // namespace

void makeAccessibleTab(QAbstractButton &button)
{
    static const bool installed = [] {
        QAccessible::installFactory(tabFactory);
        return true;
    }();
    Q_UNUSED(installed)
    button.setProperty(selectedProperty, false);
    // A button that told something while it was being made has Qt's plain interface already.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(&button);
    if (made && !dynamic_cast<TabAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

void setAccessibleTabSelected(QAbstractButton &button, bool selected)
{
    if (accessibleTabSelected(button) == selected)
        return;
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
