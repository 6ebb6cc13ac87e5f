/*
 * Keeps the name set and both link tables in step: a child's links are written only at the moment
 * its name enters the set.
 */
#include "Vodoziriru/Extensions/XRTree.h"

namespace Vodoziriru::XR {

Tree::Update Tree::update(const QString &parent, const QStringList &children)
{
    Update added;
    if (!m_items.contains(parent)) {
        m_items.insert(parent);
        added.inserted.append(parent);
    }
    for (const QString &child : children) {
        // This also skips repeats within the list and the parent itself, which is in the set by
        // now. The links thus stay free of cycles, without which allChildren would not end.
        if (m_items.contains(child))
            continue;
        m_childrenOf[parent].insert(child);
        m_parentOf.insert(child, parent);
        m_items.insert(child);
        added.inserted.append(child);
    }
    return added;
}

QSet<QString> Tree::allChildren(const QString &parent) const
{
    // Walked with an explicit stack: a long chain of names must not exhaust
    // the call stack.
    QSet<QString> below;
    QStringList pending { parent };
    while (!pending.isEmpty()) {
        const auto it = m_childrenOf.constFind(pending.takeLast());
        if (it == m_childrenOf.constEnd())
            continue;
        for (const QString &child : *it) {
            below.insert(child);
            pending.append(child);
        }
    }
    return below;
}

} // namespace Vodoziriru::XR
