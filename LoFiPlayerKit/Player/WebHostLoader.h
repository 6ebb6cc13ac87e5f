#pragma once

#include "LoFiPlayerKit/Player/WebHost.h"

#include <QString>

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
};

} // namespace LoFiPlayerKit
