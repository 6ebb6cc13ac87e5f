#pragma once

#include <QLatin1String>
#include <QString>

namespace Tavelune {

enum class PluralForm { one, few, many };

// The plural form a count takes, by the rules of Russian and Ukrainian; other
// languages have "one" and "many".
inline PluralForm pluralForm(qint64 count, const QString &languageCode)
{
    const qint64 tens = count % 100;
    const qint64 ones = count % 10;
    if (languageCode == QLatin1String("ru") || languageCode == QLatin1String("uk")) {
        if (ones == 1 && tens != 11)
            return PluralForm::one;
        if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
            return PluralForm::few;
        return PluralForm::many;
    }
    return count == 1 ? PluralForm::one : PluralForm::many;
}

} // namespace Tavelune
