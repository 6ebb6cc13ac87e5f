/*
 * Lists the two-letter region codes known to QLocale and turns such a code into its flag emoji.
 */
#include "Vodoziriru/Extensions/Locale+Flags.h"

#include <QLocale>

namespace Vodoziriru {

const QStringList &isoRegionCodes()
{
    // Built on the first call and shared by all later ones.
    static const QStringList codes = [] {
        QStringList list;
        for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
            const QString code = QLocale::territoryToCode(QLocale::Territory(t));
            // Skips codes of another form and those already listed.
            if (code.size() == 2 && code[0].isUpper() && code[1].isUpper() && !list.contains(code))
                list << code;
        }
        list.sort();
        return list;
    }();
    return codes;
}

std::optional<QString> flagEmoji(const QString &forRegionCode)
{
    if (!isoRegionCodes().contains(forRegionCode))
        return std::nullopt;
    // Moves 'A' (0x41) to U+1F1E6, and so 'Z' to U+1F1FF.
    constexpr char32_t regionalIndicatorOffset = 0x1F1A5;
    QString flag;
    for (const char32_t scalar : forRegionCode.toUcs4()) {
        const char32_t indicator = scalar + regionalIndicatorOffset;
        if (indicator <= 0x10FFFF)
            flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}

} // namespace Vodoziriru
