/*
 * Changes what assistive technologies find for a widget, by marks kept on the widget itself. A
 * role and a folding flag are stored as dynamic properties, from which a factory builds the
 * accessible interface when Qt asks for one. Hiding works without the factory: it swaps the object
 * name for one Qt skips and keeps the old name in a property until the widget is shown again.
 */
#include "MoreUI/Helpers/AccessibleRole.h"

#include "MoreUI/Helpers/PlainAccessibleDrop.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QVariant>
#include <QWidget>

namespace MoreUI {

namespace {

constexpr const char *roleProperty = "_moreui_accessibleRole";
constexpr const char *foldedProperty = "_moreui_accessibleFolded";

class RoleAccessible final : public QAccessibleWidget
{
public:
    RoleAccessible(QWidget *widget, QAccessible::Role role, bool folded)
        : QAccessibleWidget(widget, role)
        , m_folded(folded)
    { }

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) {
            // An explicit accessible name wins. Without one, a label not set to plain text loses
            // its markup first: "<b>Total</b>" is read as "Total".
            if (auto *label = qobject_cast<QLabel *>(widget()))
                text = label->textFormat() == Qt::PlainText
                    ? label->text()
                    : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        }
        return text;
    }

    // The four child queries must agree: a folded element that still gave out a child by index or
    // position would contradict its count of 0.
    int childCount() const override { return m_folded ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface *child(int index) const override
    {
        return m_folded ? nullptr : QAccessibleWidget::child(index);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        return m_folded ? nullptr : QAccessibleWidget::childAt(x, y);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return m_folded ? -1 : QAccessibleWidget::indexOfChild(child);
    }

private:
    bool m_folded;
};

QAccessibleInterface *roleFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // The property is the mark. A widget without it gets nullptr, which lets Qt go on to other
    // factories.
    const QVariant role = object->property(roleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoleAccessible(static_cast<QWidget *>(object), QAccessible::Role(role.toInt()),
        object->property(foldedProperty).toBool());
}

} // namespace

void setAccessibleRole(QWidget &widget, QAccessible::Role role, AccessibleChildren children)
{
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    Q_UNUSED(installed)
    widget.setProperty(roleProperty, int(role));
    widget.setProperty(foldedProperty, children == AccessibleChildren::folded);
    // Comes after both properties are set, because the factory reads them when the replacement is
    // made.
    dropPlainAccessible<RoleAccessible>(widget);
}

} // namespace MoreUI

namespace MoreUI {

namespace {

constexpr const char *skippedName = "qt_rubberband";
constexpr const char *ownNameProperty = "_moreui_nameBeforeHidden";

} // namespace

void hideFromAccessibility(QWidget &decoration)
{
    setHiddenFromAccessibility(decoration, true);
}

void setHiddenFromAccessibility(QWidget &widget, bool hidden)
{
    // Hiding twice must stop here, or the second call would save the skipped name as the widget's
    // own and lose the real one.
    if (hidden == (widget.objectName() == QLatin1String(skippedName)))
        return;
    if (hidden) {
        widget.setProperty(ownNameProperty, widget.objectName());
        widget.setObjectName(QLatin1String(skippedName));
    } else {
        widget.setObjectName(widget.property(ownNameProperty).toString());
    }
}

} // namespace MoreUI
