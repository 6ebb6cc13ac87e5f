/*
 * Looks a type up in a table of familiar names first, and otherwise demangles its compiler name
 * and strips the qualifiers.
 */
#include "Vodoziriru/Extensions/TypeName.h"

#include <QByteArray>
#include <QDateTime>
#include <QRegularExpression>
#include <QUrl>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Vodoziriru::detail {

namespace {

struct KnownName
{
    const std::type_info &type;
    const char *name;
};

// long and long long are distinct types even at equal width, so each needs its own row to read as
// "Int".
const KnownName kKnownNames[] = {
    { typeid(QString), "String" },
    { typeid(bool), "Bool" },
    { typeid(int), "Int" },
    { typeid(long), "Int" },
    { typeid(long long), "Int" },
    { typeid(short), "Int16" },
    { typeid(unsigned), "UInt" },
    { typeid(unsigned long), "UInt" },
    { typeid(unsigned long long), "UInt" },
    { typeid(double), "Double" },
    { typeid(float), "Float" },
    { typeid(QByteArray), "Data" },
    { typeid(QDateTime), "Date" },
    { typeid(QUrl), "URL" },
};

} // namespace

QString plainTypeName(const std::type_info &type)
{
    for (const KnownName &known : kKnownNames) {
        if (known.type == type)
            return QString::fromLatin1(known.name);
    }
    // The demangler allocates with malloc, hence std::free as deleter. On failure the raw mangled
    // name is used.
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
    // Drops each qualifier, also inside template arguments: "std::vector<Foo::Bar>" becomes
    // "vector<Bar>".
    static const QRegularExpression qualifier(QStringLiteral("(\\b[A-Za-z_][A-Za-z0-9_]*|\\(anonymous namespace\\))::"));
    return name.remove(qualifier);
}

} // namespace Vodoziriru::detail
