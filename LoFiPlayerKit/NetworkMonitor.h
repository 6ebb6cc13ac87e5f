#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/NetworkPathSource.h"
#include "Vodoziriru/Flow/ObservableObject.h"

#include <functional>
#include <memory>

namespace LoFiPlayerKit {

// Whether the player can reach the video service: the system's network path
// combined with a HEAD probe of the service, repeated with back-off while it
// fails. While the service counts as unreachable the probe goes out again when
// the path changes, on retry(), and otherwise at most once a minute; while
// there is no path at all it waits for one. Every state field notifies only
// on a change. Main thread.
class NetworkMonitor final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    // Sends one probe; the callback gets whether any HTTP answer came back.
    using Prober = std::function<void(std::function<void(bool ok)>)>;

    static constexpr double initialOfflineDelay = 15.0;
    static constexpr double maxOfflineDelay = 300.0;
    static constexpr double connectedRetryDelay = 2.0;
    // The shortest wait between probes while the service counts as unreachable.
    static constexpr double minOfflineWait = 60.0;

    explicit NetworkMonitor(std::shared_ptr<LoFiClock> clock = LoFiClock::system(),
        std::unique_ptr<NetworkPathSource> path = NetworkPathSource::system(), Prober prober = headProber(),
        QObject *parent = nullptr);

    // Starts probing, or with no path goes offline at once and waits for a
    // path; later calls do nothing.
    void activate();
    // A fresh probe chain at once; older probes and re-probes become stale.
    void retry();

    bool isConnected() const { return m_isConnected; }
    bool youtubeUnreachable() const { return m_youtubeUnreachable; }
    bool pathIsSatisfied() const { return m_pathIsSatisfied; }
    bool isActivated() const { return m_isActivated; }
    qint64 consecutiveFailures() const { return m_consecutiveFailures; }
    double offlineDelay() const { return m_offlineDelay; }
    quint64 probeGeneration() const { return m_probeGeneration; }

    // HEAD "/generate_204" on the probe endpoint through the module's session.
    static Prober headProber();

private:
    void handlePathUpdate(bool satisfied);
    // No path: older probes become stale and none is sent until a path comes.
    void losePath();
    void handleProbeResult(bool ok, quint64 generation);
    template <class T> void assign(T &field, T value);
    // Sets the field without notifying; whether it changed.
    template <class T> static bool change(T &field, T value);
    void probe(quint64 generation);
    void scheduleProbe(quint64 generation, double seconds);
    void nextGeneration();

    bool m_isConnected = true;
    bool m_youtubeUnreachable = false;
    bool m_pathIsSatisfied = true;
    bool m_isActivated = false;
    qint64 m_consecutiveFailures = 0;
    double m_offlineDelay = initialOfflineDelay;
    quint64 m_probeGeneration = 0; // wraps
    std::shared_ptr<LoFiClock> m_clock;
    std::unique_ptr<NetworkPathSource> m_path;
    Prober m_prober;
    LoFiClock::Ticket m_reprobe;
};

} // namespace LoFiPlayerKit
