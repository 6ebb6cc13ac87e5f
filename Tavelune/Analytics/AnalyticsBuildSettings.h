#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace Tavelune {

// What the build says about sending usage events. Neither the application id
// nor the endpoint is part of the sources: a build that sets neither (the
// default) never sends anything.

// The application id, trimmed; nothing when it is empty, the placeholder, not
// in UUID form, or when no usable endpoint is configured.
std::optional<QString> analyticsAppID();
// The https address events are posted to; nothing when it is not one.
std::optional<QUrl> analyticsEndpoint();
// The distribution-channel tag sent with every event.
QString analyticsChannel();

// The rules behind the two above, for configured texts.
std::optional<QString> usableAnalyticsAppID(const QString &configured);
std::optional<QUrl> usableAnalyticsEndpoint(const QString &configured);

} // namespace Tavelune
