#pragma once

#include "Vodoziriru/Extensions/Predicate.h"

// Compound predicates built from existing ones; the operands stay as they are
// and become the subpredicates in the order written.
namespace Vodoziriru {

inline Predicate not_(const Predicate &predicate)
{
    return Predicate::notPredicateWithSubpredicate(predicate);
}

inline Predicate and_(const Predicate &predicate, const Predicate &other)
{
    return Predicate::andPredicateWithSubpredicates({ predicate, other });
}

inline Predicate or_(const Predicate &predicate, const Predicate &other)
{
    return Predicate::orPredicateWithSubpredicates({ predicate, other });
}

inline Predicate operator!(const Predicate &predicate)
{
    return not_(predicate);
}

inline Predicate operator+(const Predicate &left, const Predicate &right)
{
    return and_(left, right);
}

inline Predicate operator|(const Predicate &left, const Predicate &right)
{
    return or_(left, right);
}

// Left and not right.
inline Predicate operator-(const Predicate &left, const Predicate &right)
{
    return and_(left, not_(right));
}

} // namespace Vodoziriru
