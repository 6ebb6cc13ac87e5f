#pragma once

#include "Tavelune/Analytics/AnalyticsDailyUsage.h"
#include "Tavelune/Analytics/AnalyticsState.h"

#include <QString>

#include <optional>
#include <variant>

namespace Tavelune {

// The page on which the onboarding ended, as sent.
enum class AnalyticsOnboardingPage { welcome, settings };
// Where a rate-the-program action was chosen, as sent.
enum class AnalyticsRateSource { whatsNew };

QString toString(AnalyticsOnboardingPage page);
QString toString(AnalyticsRateSource source);

// A usage event: its wire name, its own parameters (every value a text) and
// how often it may be sent.
struct AnalyticsEvent
{
    struct OnboardingCompleted
    {
        AnalyticsOnboardingPage lastPage = AnalyticsOnboardingPage::welcome;
    };
    struct DailyUsage
    {
        AnalyticsDailyUsage usage;
    };
    struct RateAppClicked
    {
        AnalyticsRateSource source = AnalyticsRateSource::whatsNew;
    };
    struct OnboardingStarted
    {
    };
    std::variant<OnboardingCompleted, DailyUsage, RateAppClicked, OnboardingStarted> kind;

    static AnalyticsEvent onboardingCompleted(AnalyticsOnboardingPage lastPage)
    {
        return { OnboardingCompleted { lastPage } };
    }
    static AnalyticsEvent dailyUsage(AnalyticsDailyUsage usage)
    {
        return { DailyUsage { std::move(usage) } };
    }
    static AnalyticsEvent rateAppClicked(AnalyticsRateSource source) { return { RateAppClicked { source } }; }
    static AnalyticsEvent onboardingStarted() { return { OnboardingStarted {} }; }

    // The event that a wire name and its parameters stand for, as the shell's
    // callers name them; nothing for a name or a value no event has. A day's
    // summary is never made this way.
    static std::optional<AnalyticsEvent> fromWire(const QString &name, const AnalyticsParameters &parameters);

    QString name() const;
    AnalyticsParameters parameters() const;
    AnalyticsSendLimit sendLimit() const;
};

// What every event carries besides its own parameters.
AnalyticsParameters analyticsCommonParameters();

} // namespace Tavelune
