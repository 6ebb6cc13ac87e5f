#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QString>

namespace Vodoziriru {

// Gives any type logging operations whose lines are titled with the type's own
// name. Adopt it by deriving from it; nothing has to be implemented.
class AppLogger
{
public:
    virtual ~AppLogger() = default;

    // Titled with the type name; `thread` adds the calling thread's name.
    void log(const QString &msg, bool thread = false) const;
    void log(const QString &title, const QString &msg, bool thread = false) const;
    // Keeps log("title", "text") from reading the second text as the flag.
    void log(const QString &title, const char *msg, bool thread = false) const
    {
        log(title, QString::fromUtf8(msg), thread);
    }
    // Titled with the type name and, for a LoggerID, its instance.
    void logAdvanced(const QString &msg, bool thread, const QString &fileName, int lineNumber,
        const QString &functionName) const;
    void log(const Error &error, bool thread = false) const;

    // The unqualified name of the object's dynamic type.
    QString loggerTypeName() const;

private:
    QString advancedTitle() const;
};

} // namespace Vodoziriru
