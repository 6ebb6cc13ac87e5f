/*
 * Gives each usage event its wire name, parameters and send limit, and turns a name with
 * parameters back into an event. An event is a variant, and the three describing methods each
 * visit it with one lambda for every alternative. The parameters common to all events are built
 * apart from the event's own.
 */
#include "Tavelune/Analytics/AnalyticsEvent.h"

#include "Tavelune/Analytics/AnalyticsBuildSettings.h"

namespace Tavelune {

using namespace Qt::StringLiterals;

namespace {

// Joins the call operators of several lambdas into one overload set, from which std::visit picks
// by type. An alternative added to the variant without a lambda in each visit does not compile.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};

} // namespace

QString toString(AnalyticsOnboardingPage page)
{
    return page == AnalyticsOnboardingPage::welcome ? u"welcome"_s : u"settings"_s;
}

// The source is ignored because the enumeration has a single value; a second one would need its
// own text here, or both would be sent alike.
QString toString(AnalyticsRateSource)
{
    return u"whats_new"_s;
}

std::optional<AnalyticsEvent> AnalyticsEvent::fromWire(
    const QString &name, const AnalyticsParameters &parameters)
{
    if (name == u"onboarding_started"_s)
        return onboardingStarted();
    if (name == u"onboarding_completed"_s) {
        const QString page = parameters.value(u"last_page"_s);
        // Compares with the same texts that are sent, so reading and writing cannot drift apart. A
        // missing page reads as an empty text, matches neither and gives nothing.
        for (auto lastPage : { AnalyticsOnboardingPage::welcome, AnalyticsOnboardingPage::settings })
            if (toString(lastPage) == page)
                return onboardingCompleted(lastPage);
        return std::nullopt;
    }
    // The source has to match as well: "whats_new" gives the event, while "help" falls through to
    // nothing.
    if (name == u"rate_app_clicked"_s
        && parameters.value(u"source"_s) == toString(AnalyticsRateSource::whatsNew))
        return rateAppClicked(AnalyticsRateSource::whatsNew);
    return std::nullopt;
}

QString AnalyticsEvent::name() const
{
    return std::visit(Overloaded {
                          [](const OnboardingCompleted &) { return u"onboarding_completed"_s; },
                          [](const DailyUsage &) { return u"daily_usage"_s; },
                          [](const RateAppClicked &) { return u"rate_app_clicked"_s; },
                          [](const OnboardingStarted &) { return u"onboarding_started"_s; },
                      },
        kind);
}

AnalyticsParameters AnalyticsEvent::parameters() const
{
    return std::visit(Overloaded {
                          [](const OnboardingCompleted &event) {
                              return AnalyticsParameters { { u"last_page"_s, toString(event.lastPage) } };
                          },
                          [](const DailyUsage &event) { return event.usage.parameters(); },
                          [](const RateAppClicked &event) {
                              return AnalyticsParameters { { u"source"_s, toString(event.source) } };
                          },
                          [](const OnboardingStarted &) { return AnalyticsParameters {}; },
                      },
        kind);
}

// The onboarding events are limited to once under a key equal to their wire name, so renaming an
// event means looking at its key here too. The others have a daily allowance instead.
AnalyticsSendLimit AnalyticsEvent::sendLimit() const
{
    return std::visit(
        Overloaded {
            [](const OnboardingCompleted &) { return AnalyticsSendLimit::once(u"onboarding_completed"_s); },
            [](const DailyUsage &) { return AnalyticsSendLimit::perDay(3); },
            [](const RateAppClicked &) { return AnalyticsSendLimit::perDay(5); },
            [](const OnboardingStarted &) { return AnalyticsSendLimit::once(u"onboarding_started"_s); },
        },
        kind);
}

AnalyticsParameters analyticsCommonParameters()
{
    // The version is a text like every other parameter value.
    return { { u"channel"_s, analyticsChannel() }, { u"schema_version"_s, u"2"_s } };
}

} // namespace Tavelune
