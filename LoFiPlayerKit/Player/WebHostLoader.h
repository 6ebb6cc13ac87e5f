#pragma once

#include "LoFiPlayerKit/Player/WebHost.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace LoFiPlayerKit {

// Finds the web engine's host library and loads it once, the first time a
// host is asked for: the program starts without the web engine. Main thread.
class WebHostLoader
{
public:
    // Makes hosts with the library beside the program, or else the
    // installed one; makes none (an empty pointer) when neither loads.
    static WebHostFactory factory();
    // The same with the library at `path` only.
    static WebHostFactory factory(const QString &path);

    // The web engine ends the whole process when it starts as root with its
    // sandbox on: whether a start by this user, with these arguments and this
    // environment, would be one. Its factories then load nothing and make no host.
    static bool refusesUser(
        uint effectiveUser, const QStringList &arguments, const QProcessEnvironment &environment);
    static bool refusesThisUser();
};

} // namespace LoFiPlayerKit
