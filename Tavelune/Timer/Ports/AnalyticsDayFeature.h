/*
 * Names the features that are noted per day and translates them to their texts and back. The texts
 * stand only in toString(), and the reverse lookup compares against its results, so the two
 * directions cannot drift apart.
 */
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace Tavelune {

// A feature the usage analytics notes once per day it is used. The texts are
// what is stored and sent.
enum class AnalyticsDayFeature {
    lofi,
    sounds,
    statsOpened,
    adjusted,
    restored,
    exported,
    imported,
    whatsNewOpened
};

// The reverse lookup searches this list, so a new feature needs an entry here besides its
// enumerator and its case; without it the text could be written but not read back.
inline constexpr std::array<AnalyticsDayFeature, 8> allAnalyticsDayFeatures { AnalyticsDayFeature::lofi,
    AnalyticsDayFeature::sounds, AnalyticsDayFeature::statsOpened, AnalyticsDayFeature::adjusted,
    AnalyticsDayFeature::restored, AnalyticsDayFeature::exported, AnalyticsDayFeature::imported,
    AnalyticsDayFeature::whatsNewOpened };

inline QString toString(AnalyticsDayFeature feature)
{
    // The texts are independent of the enumerator names, as "whatsnew_opened" shows. An enumerator
    // can be renamed freely, but a changed text no longer matches what was stored before.
    switch (feature) {
    case AnalyticsDayFeature::lofi:
        return QStringLiteral("lofi");
    case AnalyticsDayFeature::sounds:
        return QStringLiteral("sounds");
    case AnalyticsDayFeature::statsOpened:
        return QStringLiteral("stats_opened");
    case AnalyticsDayFeature::adjusted:
        return QStringLiteral("adjusted");
    case AnalyticsDayFeature::restored:
        return QStringLiteral("restored");
    case AnalyticsDayFeature::exported:
        return QStringLiteral("exported");
    case AnalyticsDayFeature::imported:
        return QStringLiteral("imported");
    case AnalyticsDayFeature::whatsNewOpened:
        return QStringLiteral("whatsnew_opened");
    }
    // Reached only by a value that is no enumerator, such as a cast integer.
    return {};
}

// The feature a stored text names, or nothing.
inline std::optional<AnalyticsDayFeature> analyticsDayFeature(const QString &text)
{
    // The match is exact, including case: "stats_opened" gives statsOpened, "statsOpened" gives
    // nothing.
    for (AnalyticsDayFeature feature : allAnalyticsDayFeatures)
        if (toString(feature) == text)
            return feature;
    return std::nullopt;
}

} // namespace Tavelune
