#pragma once

#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace Vodoziriru {

// A test on objects: either a block or a compound of other predicates (not,
// and, or). Predicates are immutable and shared: copies refer to the same test.
class Predicate
{
public:
    enum class Type { block, notPredicate, andPredicate, orPredicate };

    explicit Predicate(std::function<bool(const QVariant &)> block);

    static Predicate notPredicateWithSubpredicate(const Predicate &subpredicate);
    static Predicate andPredicateWithSubpredicates(std::vector<Predicate> subpredicates);
    static Predicate orPredicateWithSubpredicates(std::vector<Predicate> subpredicates);

    Type type() const { return m_node->type; }
    const std::vector<Predicate> &subpredicates() const { return m_node->subpredicates; }
    // Whether two predicates are the same test object.
    bool isSame(const Predicate &other) const { return m_node == other.m_node; }

    // An empty and-compound holds for everything, an empty or-compound for nothing.
    bool evaluate(const QVariant &object) const;

private:
    struct Node
    {
        Type type = Type::block;
        std::function<bool(const QVariant &)> block;
        std::vector<Predicate> subpredicates;
    };

    explicit Predicate(std::shared_ptr<const Node> node);

    std::shared_ptr<const Node> m_node;
};

} // namespace Vodoziriru
