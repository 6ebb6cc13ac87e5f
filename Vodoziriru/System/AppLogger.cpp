/*
 * Turns a call on a logging object into a title and a message for BasicLogger, which filters and
 * writes them. The title starts from the object's runtime type, demangled and cut down to its last
 * name. Plain messages carry that name alone, while logAdvanced() and errors add the instance ID
 * where there is one.
 */
#include "Vodoziriru/System/AppLogger.h"

#include "Vodoziriru/System/BasicLogger.h"
#include "Vodoziriru/System/LoggerID.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Vodoziriru {

namespace {

// Drops the namespaces and enclosing classes in front of the type's own name,
// leaving those inside template arguments alone.
QString unqualified(const QString &name)
{
    // Only a "::" at depth 0 moves the start: in "A::B<C::D>" the first sets it to 3 and the
    // second is at depth 1, which leaves "B<C::D>".
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i + 1 < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('<') || c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char('>') || c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && c == QLatin1Char(':') && name.at(i + 1) == QLatin1Char(':'))
            start = i + 2;
    }
    return name.mid(start);
}

} // namespace

QString AppLogger::loggerTypeName() const
{
    const char *mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with free and not
    // delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return unqualified(QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled));
}

QString AppLogger::advancedTitle() const
{
    // This works across the hierarchy: LoggerID need not be related to AppLogger, as the object's
    // dynamic type decides.
    if (const auto *identified = dynamic_cast<const LoggerID *>(this))
        return loggerTypeName() + QLatin1Char('+') + identified->instanceID();
    return loggerTypeName();
}

void AppLogger::log(const QString &msg, bool thread) const
{
    BasicLogger::log(loggerTypeName(), msg, thread);
}

void AppLogger::log(const QString &title, const QString &msg, bool thread) const
{
    BasicLogger::log(title, msg, thread);
}

void AppLogger::logAdvanced(const QString &msg, bool thread, const QString &fileName, int lineNumber,
    const QString &functionName) const
{
    BasicLogger::log(advancedTitle(),
        QStringLiteral("file:") + fileName + QStringLiteral("|line:") + QString::number(lineNumber)
            + QStringLiteral("|func:") + functionName + QStringLiteral("|Msg: ") + msg,
        thread);
}

void AppLogger::log(const Error &error, bool thread) const
{
    BasicLogger::log(advancedTitle(), error, thread);
}

} // namespace Vodoziriru
