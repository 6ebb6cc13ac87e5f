#pragma once

#include "Tavelune/Analytics/AnalyticsEvent.h"
#include "Tavelune/Analytics/AnalyticsSink.h"
#include "Tavelune/Analytics/AnalyticsState.h"
#include "Tavelune/Shell/Ports/AnalyticsService.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class DispatchQueue;
class UserDefaults;
} // namespace Platform

namespace Tavelune {

// True when the process runs under the test harness, which says so in the
// environment ("XCTestConfigurationFilePath" or "XCTestBundlePath").
bool isAnalyticsTestRun();

// The one way usage events leave the program. Opt-in: events wait in a small
// pending list (at most 32, kept across runs) until the user's choice is
// known, then go to the client or are thrown away; nothing is sent while the
// switch is off, under the test harness, or when the build configures no
// application id. Every call returns at once; the work runs in call order on
// the service's serial queue.
class OptInAnalyticsService final : public AnalyticsService
{
public:
    struct PendingEvent
    {
        QString name;
        AnalyticsParameters parameters;
        bool operator==(const PendingEvent &) const = default;
    };

    struct Environment
    {
        std::function<bool()> isTestRun; // isAnalyticsTestRun when empty
        std::function<std::optional<QString>()> appID; // analyticsAppID() when empty
        UsageAnalyticsClient::Factory makeClient; // the configured client when empty
    };

    static constexpr auto pendingEventsKey = "analytics.pendingEvents";
    static constexpr int maxPending = 32;

    OptInAnalyticsService(Platform::UserDefaults &defaults, Environment environment);
    explicit OptInAnalyticsService(Platform::UserDefaults &defaults);
    ~OptInAnalyticsService() override;

    // The service of the program, over the standard user defaults.
    static std::shared_ptr<OptInAnalyticsService> shared();

    AnalyticsState &state() { return m_state; }

    // Once per run: the switch, and whether the user's choice is known.
    void start(bool enabled, bool settle);
    // The user's choice; settles the service when it is not settled yet.
    void setEnabled(bool enabled) override;
    // The switch changed while the program runs.
    void consentChanged(bool enabled);
    void track(const AnalyticsEvent &event, const QDateTime &at);

    // The shell's callers name events by their wire names; unknown ones are dropped.
    void track(const QString &event, const QDateTime &at) override;
    void trackWithParameters(const QString &event, const QList<std::pair<QString, QString>> &parameters,
        const QDateTime &at) override;

    // Waits until the work handed over so far has run.
    void flush();

    static QByteArray encodePending(const std::vector<PendingEvent> &events);
    static std::optional<std::vector<PendingEvent>> decodePending(const QByteArray &data);

private:
    void sendIfAllowed(const QString &name, const AnalyticsParameters &own, const AnalyticsParameters &common,
        const AnalyticsSendLimit &limit, const QDateTime &at);
    void appendPending(PendingEvent event);
    void loadPendingIfNeeded();
    void clearPending();
    void settle();

    Platform::UserDefaults &m_defaults;
    Environment m_environment;
    std::shared_ptr<Platform::DispatchQueue> m_queue;
    // Everything below is touched on m_queue only.
    AnalyticsState m_state;
    std::vector<PendingEvent> m_pending;
    bool m_didLoadPending = false;
    std::unique_ptr<AnalyticsSink> m_sink;
    bool m_didStart = false;
    bool m_isSettled = false;
    bool m_isUnconfigured = false;
    bool m_enabled = true;
};

} // namespace Tavelune
