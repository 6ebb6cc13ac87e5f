/*
 * Decides from texts fixed at build time whether usage events can be sent, and where to. The two
 * `usable` functions hold the rules and take the text as an argument, so they can be tried with
 * other values than the build's own.
 */
#include "Tavelune/Analytics/AnalyticsBuildSettings.h"

#include <QUuid>

namespace Tavelune {

namespace {

// What stands in the build settings until a real id is filled in.
constexpr auto appIDPlaceholder = "00000000-0000-0000-0000-000000000000";

} // namespace

std::optional<QString> usableAnalyticsAppID(const QString &configured)
{
    const QString id = configured.trimmed();
    // QUuid also reads an id in braces, which is 38 characters long; the length test admits only
    // the bare form.
    if (id.isEmpty() || id == QLatin1String(appIDPlaceholder) || id.size() != 36
        || QUuid::fromString(id).isNull())
        return std::nullopt;
    return id;
}

std::optional<QUrl> usableAnalyticsEndpoint(const QString &configured)
{
    const QUrl url(configured.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QString> analyticsAppID()
{
    // Without an endpoint there is no id either, so a caller that has an id can count on an
    // address.
    if (!analyticsEndpoint())
        return std::nullopt;
    return usableAnalyticsAppID(QStringLiteral(TAVELUNE_ANALYTICS_APP_ID));
}

std::optional<QUrl> analyticsEndpoint()
{
    return usableAnalyticsEndpoint(QStringLiteral(TAVELUNE_ANALYTICS_ENDPOINT));
}

QString analyticsChannel()
{
    return QStringLiteral(TAVELUNE_ANALYTICS_CHANNEL);
}

} // namespace Tavelune
