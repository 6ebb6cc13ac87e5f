/*
 * Finds the localised name of a colour by parsing its text, rewriting it in canonical form and
 * looking that up in a fixed table, falling back to the text itself when either step fails.
 */
#include "Tavelune/StatsPanel/ProjectColorName.h"

#include "Tavelune/Projects/ProjectColors.h"

#include "MoreUI/Localization/Localized.h"

namespace Tavelune {

const QHash<QString, QString> &projectColorNameKeys()
{
    // Built on first use and shared from then on. A key must be spelled just as
    // canonicalColorHex() writes it, or its colour is read out as raw text.
    static const QHash<QString, QString> keys {
        { QStringLiteral("#FFCA80"), QStringLiteral("project_color_orange") },
        { QStringLiteral("#A7FC8F"), QStringLiteral("project_color_green") },
        { QStringLiteral("#80BFFF"), QStringLiteral("project_color_blue") },
        { QStringLiteral("#FF80BF"), QStringLiteral("project_color_pink") },
        { QStringLiteral("#9580FF"), QStringLiteral("project_color_purple") },
        { QStringLiteral("#80FFEA"), QStringLiteral("project_color_turquoise") },
        { QStringLiteral("#FFFF80"), QStringLiteral("project_color_yellow") },
        { QStringLiteral("#FF8080"), QStringLiteral("project_color_red") },
        { QStringLiteral("#D2FF80"), QStringLiteral("project_color_lime") },
        { QStringLiteral("#8098FF"), QStringLiteral("project_color_indigo") },
        { QStringLiteral("#80FFB3"), QStringLiteral("project_color_mint") },
        { QStringLiteral("#DF80FF"), QStringLiteral("project_color_lavender") },
    };
    return keys;
}

QString projectColorName(const std::optional<QString> &hex)
{
    if (!hex)
        return {};
    const std::optional<quint32> value = parseHexColor(hex);
    if (!value)
        return *hex;
    // For example, "#ffca80" is looked up as "#FFCA80" and gives project_color_orange. Both calls
    // return the same static table, so comparing their iterators is valid.
    const auto key = projectColorNameKeys().constFind(canonicalColorHex(*value));
    if (key == projectColorNameKeys().constEnd())
        return *hex;
    return MoreUI::localized(*key);
}

} // namespace Tavelune
