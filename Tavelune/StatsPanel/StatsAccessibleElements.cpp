#include "Tavelune/StatsPanel/StatsAccessibleElements.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace Tavelune {

namespace {

class ElementInterface;

// The widget's interface: its children are its painted elements.
class ParentInterface final : public QAccessibleWidget
{
public:
    ParentInterface(QWidget *widget, StatsAccessibleElements *elements)
        : QAccessibleWidget(widget, QAccessible::Grouping)
        , m_elements(elements)
    { }
    ~ParentInterface() override
    {
        for (QAccessible::Id id : m_children)
            QAccessible::deleteAccessibleInterface(id);
    }

    QWidget *owner() const { return widget(); }
    StatsAccessibleElements *elements() const { return isValid() ? m_elements : nullptr; }
    int childCount() const override { return elements() ? m_elements->accessibleElementCount() : 0; }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    StatsAccessibleElements *m_elements;
    mutable std::vector<QAccessible::Id> m_children;
};

class ElementInterface final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    ElementInterface(const ParentInterface *parent, int index)
        : m_parent(parent)
        , m_widget(parent->owner())
        , m_index(index)
    { }

    bool isValid() const override { return m_widget && m_index < m_parent->childCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_parent->window(); }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return const_cast<ParentInterface *>(m_parent); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        const StatsAccessibleElement e = element();
        switch (t) {
        case QAccessible::Name:
            return e.name;
        case QAccessible::Value:
            return e.value;
        case QAccessible::Description:
        case QAccessible::Help:
            return e.hint;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_widget)
            return {};
        const QRect r = element().rect;
        return QRect(m_widget->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return element().role; }
    QAccessible::State state() const override
    {
        const StatsAccessibleElement e = element();
        QAccessible::State s;
        s.selectable = e.selectable;
        s.selected = e.selected;
        s.invisible = !m_widget || !m_widget->isVisible();
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        return element().activatable ? QStringList { pressAction() } : QStringList();
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction() && element().activatable)
            if (StatsAccessibleElements *elements = m_parent->elements())
                elements->activateAccessibleElement(m_index);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    StatsAccessibleElement element() const
    {
        StatsAccessibleElements *elements = m_widget ? m_parent->elements() : nullptr;
        return elements && m_index < elements->accessibleElementCount() ? elements->accessibleElement(m_index)
                                                                        : StatsAccessibleElement {};
    }

    const ParentInterface *m_parent;
    QPointer<QWidget> m_widget;
    int m_index;
};

QAccessibleInterface *ParentInterface::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    while (int(m_children.size()) <= index)
        m_children.push_back(
            QAccessible::registerAccessibleInterface(new ElementInterface(this, int(m_children.size()))));
    return QAccessible::accessibleInterface(m_children[size_t(index)]);
}

int ParentInterface::indexOfChild(const QAccessibleInterface *child) const
{
    for (size_t i = 0; i < m_children.size(); ++i)
        if (QAccessible::accessibleInterface(m_children[i]) == child)
            return int(i);
    return -1;
}

QAccessibleInterface *ParentInterface::childAt(int x, int y) const
{
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i)
        if (m_elements->accessibleElement(i).rect.contains(local))
            return child(i);
    return nullptr;
}

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (auto *elements = dynamic_cast<StatsAccessibleElements *>(widget))
        return new ParentInterface(widget, elements);
    return nullptr;
}

} // namespace

void StatsAccessibleElements::installFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace Tavelune
