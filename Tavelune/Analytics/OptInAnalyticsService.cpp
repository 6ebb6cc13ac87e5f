/*
 * Decides on a serial queue whether an event is refused, stored or sent. An event passes the
 * switch, test-run and configuration checks, then its send limit, and goes to the sink once the
 * service is settled or to the pending list before that. settle() sends that list or erases it,
 * and consentChanged() can stop the sink and later settle again. Flags, list and sink are used on
 * that queue alone after construction, so they need no lock.
 */
#include "Tavelune/Analytics/OptInAnalyticsService.h"

#include "Platform/DispatchQueue.h"
#include "Platform/UserDefaults.h"
#include "Tavelune/Analytics/AnalyticsBuildSettings.h"
#include "Tavelune/Analytics/HttpsAnalyticsClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tavelune {

using namespace Qt::StringLiterals;

bool isAnalyticsTestRun()
{
    // A C++ program has no run-time class registry to ask for the test-case class.
    return qEnvironmentVariableIsSet("XCTestConfigurationFilePath")
        || qEnvironmentVariableIsSet("XCTestBundlePath");
}

OptInAnalyticsService::OptInAnalyticsService(Platform::UserDefaults &defaults, Environment environment)
    : m_defaults(defaults)
    , m_environment(std::move(environment))
    , m_queue(
          Platform::DispatchQueue::makeSerial(u"com.Quorvane.tavelune.analytics"_s, Platform::QoS::utility))
    , m_state(defaults)
    , m_sink(std::make_unique<NoopAnalyticsSink>())
{
    // Empty hooks are filled before any work is queued, so the queue can call them without
    // testing.
    if (!m_environment.isTestRun)
        m_environment.isTestRun = isAnalyticsTestRun;
    if (!m_environment.appID)
        m_environment.appID = analyticsAppID;
    if (!m_environment.makeClient)
        m_environment.makeClient = makeConfiguredAnalyticsClient;
}

OptInAnalyticsService::OptInAnalyticsService(Platform::UserDefaults &defaults)
    : OptInAnalyticsService(defaults, Environment {})
{ }

OptInAnalyticsService::~OptInAnalyticsService()
{
    // Queued blocks hold a plain pointer to this object, so they must finish before its members
    // go.
    flush();
}

std::shared_ptr<OptInAnalyticsService> OptInAnalyticsService::shared()
{
    // Never released: work may still be queued while the process exits.
    static const std::shared_ptr<OptInAnalyticsService> service(
        new OptInAnalyticsService(Platform::UserDefaults::standard()), [](OptInAnalyticsService *) {});
    return service;
}

void OptInAnalyticsService::flush()
{
    // On a serial queue this empty block runs after everything queued earlier, which makes waiting
    // for it enough.
    Q_UNUSED(m_queue->sync([] {}))
}

void OptInAnalyticsService::start(bool enabled, bool settle)
{
    m_queue->async([this, enabled, settle] {
        // Only the first start() counts; a later one leaves even the switch unchanged.
        if (m_didStart)
            return;
        m_didStart = true;
        m_enabled = enabled;
        // Without this, events that pass the checks collect in the pending list until a later call
        // settles the service.
        if (settle)
            this->settle();
    });
}

void OptInAnalyticsService::setEnabled(bool enabled)
{
    m_queue->async([this, enabled] {
        m_enabled = enabled;
        settle();
    });
}

void OptInAnalyticsService::consentChanged(bool enabled)
{
    m_queue->async([this, enabled] {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        // Switching off replaces the stopped sink with one that drops events, and erases waiting
        // events from memory and storage.
        if (!enabled) {
            m_sink->stop();
            m_sink = std::make_unique<NoopAnalyticsSink>();
            clearPending();
        } else if (m_isSettled) {
            // The flag is cleared because settle() returns at once when it is set. Before the
            // first settling only the switch changes, and events keep waiting.
            m_isSettled = false;
            settle();
        }
    });
}

void OptInAnalyticsService::track(const AnalyticsEvent &event, const QDateTime &at)
{
    // Name, parameters and limit are read on the caller's thread, so the common parameters
    // describe the moment of the call and not that of sending.
    m_queue->async([this, name = event.name(), own = event.parameters(), common = analyticsCommonParameters(),
                       limit = event.sendLimit(), at] { sendIfAllowed(name, own, common, limit, at); });
}

void OptInAnalyticsService::track(const QString &event, const QDateTime &at)
{
    trackWithParameters(event, {}, at);
}

void OptInAnalyticsService::trackWithParameters(
    const QString &event, const QList<std::pair<QString, QString>> &parameters, const QDateTime &at)
{
    AnalyticsParameters given;
    for (const auto &[key, value] : parameters)
        given.insert(key, value);
    if (const auto known = AnalyticsEvent::fromWire(event, given))
        track(*known, at);
}

void OptInAnalyticsService::sendIfAllowed(const QString &name, const AnalyticsParameters &own,
    const AnalyticsParameters &common, const AnalyticsSendLimit &limit, const QDateTime &at)
{
    // These checks come before admit(), so an event refused here does not use up its once-only or
    // daily permit.
    if (!m_enabled || m_environment.isTestRun() || (m_isSettled && m_isUnconfigured))
        return;
    // The permit is spent here, also when the event is later dropped with the pending list.
    if (!m_state.admit(limit, name, at))
        return;
    // The event's own values win over common ones. Merging before the event is stored lets it keep
    // the values of its own time, even when it is sent in a later run.
    AnalyticsParameters merged = own;
    for (auto it = common.cbegin(); it != common.cend(); ++it)
        if (!merged.contains(it.key()))
            merged.insert(it.key(), it.value());
    if (m_isSettled)
        m_sink->send(name, merged);
    else
        appendPending({ name, std::move(merged) });
}

void OptInAnalyticsService::appendPending(PendingEvent event)
{
    // Stored events must be loaded before the first append, since the write below replaces the
    // whole stored list.
    loadPendingIfNeeded();
    // A full list refuses newcomers: with 32 events waiting, the next is dropped and the earlier
    // ones stay.
    if (m_pending.size() >= std::size_t(maxPending))
        return;
    m_pending.push_back(std::move(event));
    m_defaults.setData(QString::fromLatin1(pendingEventsKey), encodePending(m_pending));
}

void OptInAnalyticsService::loadPendingIfNeeded()
{
    if (m_didLoadPending)
        return;
    m_didLoadPending = true;
    const auto data = m_defaults.data(QString::fromLatin1(pendingEventsKey));
    if (!data)
        return;
    // A list that does not decode stays stored as it is.
    auto stored = decodePending(*data);
    if (!stored || stored->empty())
        return;
    // Stored events go in front because they are older. Trimming cuts from the end, so a stored
    // list of 35 keeps its first 32.
    stored->insert(stored->end(), m_pending.begin(), m_pending.end());
    if (stored->size() > std::size_t(maxPending))
        stored->resize(maxPending);
    m_pending = std::move(*stored);
}

void OptInAnalyticsService::clearPending()
{
    m_pending.clear();
    // With the stored key removed there is nothing left to load, so later appends skip the read.
    m_didLoadPending = true;
    m_defaults.removeObject(QString::fromLatin1(pendingEventsKey));
}

void OptInAnalyticsService::settle()
{
    if (m_isSettled)
        return;
    m_isSettled = true;
    loadPendingIfNeeded();
    // The service still counts as settled here, and its sink stays one that drops events.
    if (!m_enabled || m_environment.isTestRun()) {
        clearPending();
        return;
    }
    const auto appID = m_environment.appID();
    if (!appID) {
        // Remembered so that sendIfAllowed() stops later events before they spend a permit.
        m_isUnconfigured = true;
        clearPending();
        return;
    }
    m_isUnconfigured = false;
    m_sink = std::make_unique<RemoteAnalyticsSink>(*appID, m_environment.makeClient);
    m_sink->start();
    // The list is taken out and its stored copy erased before sending. If the process ends
    // halfway, the remaining events are lost instead of being sent twice in the next run.
    const std::vector<PendingEvent> events = std::exchange(m_pending, {});
    clearPending();
    // These events passed admit() when they were tracked, so they go straight to the sink in their
    // original order.
    for (const PendingEvent &event : events)
        m_sink->send(event.name, event.parameters);
}

QByteArray OptInAnalyticsService::encodePending(const std::vector<PendingEvent> &events)
{
    QJsonArray array;
    for (const PendingEvent &event : events) {
        QJsonObject parameters;
        for (auto it = event.parameters.cbegin(); it != event.parameters.cend(); ++it)
            parameters.insert(it.key(), it.value());
        array.append(QJsonObject { { u"name"_s, event.name }, { u"parameters"_s, parameters } });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::optional<std::vector<OptInAnalyticsService::PendingEvent>> OptInAnalyticsService::decodePending(
    const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    std::vector<PendingEvent> events;
    for (const QJsonValue &item : document.array()) {
        // An item that is not an object becomes an empty one here, and then fails the name check.
        const QJsonObject object = item.toObject();
        const QJsonValue name = object.value(u"name"_s);
        const QJsonValue parameters = object.value(u"parameters"_s);
        if (!name.isString() || !parameters.isObject())
            return std::nullopt;
        PendingEvent event { name.toString(), {} };
        const QJsonObject values = parameters.toObject();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            // One value that is not text rejects the whole list, so a caller gets all the events
            // or none.
            if (!it.value().isString())
                return std::nullopt;
            event.parameters.insert(it.key(), it.value().toString());
        }
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace Tavelune
