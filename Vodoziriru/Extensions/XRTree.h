#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace Vodoziriru::XR {

// Parent-child links between names, recorded as they are reported. The tree
// only grows: a name keeps the first parent it was given, so the links always
// form a forest, and names are never removed.
class Tree
{
public:
    // The names one update added; `removed` is carried through + and stays
    // empty in updates made by a tree.
    struct Update
    {
        QStringList inserted;
        QStringList removed;

        friend Update operator+(const Update &a, const Update &b)
        {
            return Update { a.inserted + b.inserted, a.removed + b.removed };
        }
        bool operator==(const Update &) const = default;
    };

    Tree() = default;

    // Adds the parent (as a root) when it is new and, under it, every child
    // that is not yet anywhere in the tree; children already present keep
    // their place. Reports the names added, in no particular order.
    Update update(const QString &parent, const QStringList &children);

    // Every name below the given one: its children, theirs, and so on.
    QSet<QString> allChildren(const QString &parent) const;

    const QSet<QString> &items() const { return m_items; }
    const QHash<QString, QSet<QString>> &childrenOf() const { return m_childrenOf; }
    const QHash<QString, QString> &parentOf() const { return m_parentOf; }

private:
    QSet<QString> m_items;
    QHash<QString, QSet<QString>> m_childrenOf;
    QHash<QString, QString> m_parentOf;
};

} // namespace Vodoziriru::XR
