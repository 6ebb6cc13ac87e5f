#pragma once

#include "MoreUI/Localization/Locale.h"

#include <QDateTime>
#include <QString>

namespace Tavelune {

// How long ago `then` was, in full words in the locale's language: "just now"
// under a minute, else whole minutes, hours or days ("5 minutes ago").
QString relativeTimeText(const QDateTime &then, const QDateTime &now, const MoreUI::Locale &locale);

} // namespace Tavelune
