#pragma once

#include <QString>

namespace Tavelune {

// The colour theme the user picked.
enum class AppTheme { system, light, dark, redGreenSafe, blackWhite };

QString toString(AppTheme value);
AppTheme fromString(const QString &text, AppTheme fallback);

} // namespace Tavelune
