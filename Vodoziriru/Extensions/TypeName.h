#pragma once

#include <QString>

#include <typeinfo>

namespace Vodoziriru {

namespace detail {
QString plainTypeName(const std::type_info &type);
}

// The plain name of a type for messages people read: the design's names for
// the common value types ("String", "Int", "Double", "Bool", "Data", "Date",
// "URL"), otherwise the demangled name without namespace qualification.
template <class T>
QString typeName()
{
    return detail::plainTypeName(typeid(T));
}

} // namespace Vodoziriru
