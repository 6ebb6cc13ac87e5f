#pragma once

#include "Vodoziriru/System/AppLogger.h"

namespace Vodoziriru {

// A logger whose detailed lines also tell which instance wrote them.
class LoggerID : public AppLogger
{
public:
    virtual QString instanceID() const = 0;
};

} // namespace Vodoziriru
