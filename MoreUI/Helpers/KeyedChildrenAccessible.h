#pragma once

#include <QAccessibleWidget>
#include <QHash>

#include <optional>

namespace MoreUI {

// An accessible widget whose children are items it paints itself, each made
// once and kept under the item's key, so a child keeps its identity while
// items are added, removed or moved. A subclass says how many items there are,
// the key at an index and how to make a child for a key.
template <typename Key>
class KeyedChildrenAccessible : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    ~KeyedChildrenAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessibleInterface *child(int index) const override
    {
        const std::optional<Key> key = keyAt(index);
        if (!key)
            return nullptr;
        auto it = m_children.constFind(*key);
        if (it == m_children.constEnd())
            it = m_children.insert(*key, QAccessible::registerAccessibleInterface(makeChild(*key)));
        return QAccessible::accessibleInterface(*it);
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *c = child(i);
            if (c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

protected:
    // The key of the item at `index`; none outside the items.
    virtual std::optional<Key> keyAt(int index) const = 0;
    virtual QAccessibleInterface *makeChild(const Key &key) const = 0;

private:
    mutable QHash<Key, QAccessible::Id> m_children;
};

} // namespace MoreUI
