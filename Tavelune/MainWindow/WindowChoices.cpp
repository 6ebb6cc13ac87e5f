/*
 * Turns the window choices into text or coded JSON and back. The bottom panel and the theme each
 * have one table that is searched in both directions, so writing and reading cannot drift apart;
 * the icon location is left to the coded enum helpers.
 */
#include "Tavelune/MainWindow/AppIconLocation.h"
#include "Tavelune/MainWindow/AppTheme.h"
#include "Tavelune/MainWindow/BottomPanel.h"
#include "Tavelune/Timer/CodedEnumJson.h"

#include <array>
#include <utility>

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

// A value without a row gives a null string, so a new enumerator needs a row in its table.
template <class E, size_t N>
QString textOf(const std::array<std::pair<E, QLatin1StringView>, N> &table, E value)
{
    for (const auto &[e, text] : table) {
        if (e == value)
            return text;
    }
    return {};
}

// The match is exact and case-sensitive: "dark" finds its theme, while "Dark" gives the fallback.
template <class E, size_t N>
E valueOf(const std::array<std::pair<E, QLatin1StringView>, N> &table, const QString &text, E fallback)
{
    for (const auto &[e, t] : table) {
        if (t == text)
            return e;
    }
    return fallback;
}

constexpr std::array<std::pair<BottomPanel, QLatin1StringView>, 4> bottomPanels { {
    { BottomPanel::none, "none"_L1 },
    { BottomPanel::stats, "stats"_L1 },
    { BottomPanel::murmel, "murmel"_L1 },
    { BottomPanel::lofi, "lofi"_L1 },
} };

constexpr std::array<std::pair<AppTheme, QLatin1StringView>, 5> appThemes { {
    { AppTheme::system, "system"_L1 },
    { AppTheme::light, "light"_L1 },
    { AppTheme::dark, "dark"_L1 },
    { AppTheme::redGreenSafe, "redGreenSafe"_L1 },
    { AppTheme::blackWhite, "blackWhite"_L1 },
} };

} // namespace

QString toString(BottomPanel value)
{
    return textOf(bottomPanels, value);
}

BottomPanel fromString(const QString &text, BottomPanel fallback)
{
    // The type of `fallback` picks the overload, as the text alone cannot tell a panel from a
    // theme.
    return valueOf(bottomPanels, text, fallback);
}

QString toString(AppTheme value)
{
    return textOf(appThemes, value);
}

AppTheme fromString(const QString &text, AppTheme fallback)
{
    return valueOf(appThemes, text, fallback);
}

QJsonValue toJson(AppIconLocation value)
{
    return codedEnumToJson(value);
}

Vodoziriru::Result<void> fromJson(const QJsonValue &json, AppIconLocation &out)
{
    using enum AppIconLocation;
    // The enumerators are listed by hand, so a new location has to be added here to reach the
    // helper.
    return codedEnumFromJson(json, std::array { tray, dock, trayAndDock }, "AppIconLocation"_L1, out);
}

} // namespace Tavelune
