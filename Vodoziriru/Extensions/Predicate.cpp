/*
 * Builds trees of predicates and evaluates them recursively. Every compound gets a new node that
 * refers to its operands' existing nodes, and evaluation hands the same object down from the root
 * to the blocks.
 */
#include "Vodoziriru/Extensions/Predicate.h"

#include <algorithm>

namespace Vodoziriru {

Predicate::Predicate(std::function<bool(const QVariant &)> block)
    : m_node(std::make_shared<const Node>(Node { Type::block, std::move(block), {} }))
{ }

Predicate::Predicate(std::shared_ptr<const Node> node)
    : m_node(std::move(node))
{ }

Predicate Predicate::notPredicateWithSubpredicate(const Predicate &subpredicate)
{
    return Predicate(std::make_shared<const Node>(Node { Type::notPredicate, {}, { subpredicate } }));
}

Predicate Predicate::andPredicateWithSubpredicates(std::vector<Predicate> subpredicates)
{
    return Predicate(std::make_shared<const Node>(Node { Type::andPredicate, {}, std::move(subpredicates) }));
}

Predicate Predicate::orPredicateWithSubpredicates(std::vector<Predicate> subpredicates)
{
    return Predicate(std::make_shared<const Node>(Node { Type::orPredicate, {}, std::move(subpredicates) }));
}

bool Predicate::evaluate(const QVariant &object) const
{
    const auto holds = [&](const Predicate &p) { return p.evaluate(object); };
    const auto &subs = m_node->subpredicates;
    switch (m_node->type) {
    case Type::block:
        // An empty std::function counts as false here, since calling it would throw
        // std::bad_function_call; a not-predicate around it therefore holds.
        return m_node->block && m_node->block(object);
    case Type::notPredicate:
        return !std::all_of(subs.begin(), subs.end(), holds);
    case Type::andPredicate:
        // Stops at the first subpredicate that fails, so blocks later in the list may not run; the
        // or case likewise stops at the first that holds.
        return std::all_of(subs.begin(), subs.end(), holds);
    case Type::orPredicate:
        return std::any_of(subs.begin(), subs.end(), holds);
    }
    return false;
}

} // namespace Vodoziriru
