#pragma once

#include "Tavelune/Analytics/AnalyticsDailyUsage.h"

#include <QString>

#include <functional>
#include <memory>

namespace Tavelune {

// The client that delivers usage events: made from a configuration, it sends
// named signals with text parameters in the background until it is disabled
// and terminated, after which it sends nothing more.
class UsageAnalyticsClient
{
public:
    struct Configuration
    {
        QString appID;
        // Parameters every signal carries unless it has its own of that key.
        std::function<AnalyticsParameters()> defaultParameters;
    };
    using Factory = std::function<std::unique_ptr<UsageAnalyticsClient>(const Configuration &)>;

    virtual ~UsageAnalyticsClient() = default;

    virtual void send(const QString &signal, const AnalyticsParameters &parameters) = 0;
    // Nothing is sent after this, also of what was handed over before.
    virtual void disable() = 0;
    virtual void terminate() = 0;
};

} // namespace Tavelune
