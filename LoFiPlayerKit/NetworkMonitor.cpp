/*
 * Merges the path status and the outcome of probes into the state its observers read. Until
 * activate() the path status is only recorded; after it, a path change or retry() starts a new
 * generation. Probe results and delayed re-probes carry the generation they began with and are
 * dropped once it is old, so a single chain of probes counts at a time. A success ends the chain,
 * and a failure books its next probe on the clock.
 */
#include "LoFiPlayerKit/NetworkMonitor.h"

#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "LoFiPlayerKit/LoFiHTTPSession.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace LoFiPlayerKit {

NetworkMonitor::NetworkMonitor(
    std::shared_ptr<LoFiClock> clock, std::unique_ptr<NetworkPathSource> path, Prober prober, QObject *parent)
    : ObservableObject(parent)
    , m_clock(std::move(clock))
    , m_path(std::move(path))
    , m_prober(std::move(prober))
{
    // The guarded pointer turns a path report that arrives after the monitor is destroyed into a
    // no-op.
    QPointer<NetworkMonitor> self(this);
    m_path->start([self](bool satisfied) {
        if (self)
            self->handlePathUpdate(satisfied);
    });
}

NetworkMonitor::Prober NetworkMonitor::headProber()
{
    return [](std::function<void(bool)> done) {
        lofiHead(LoFiEndpoints::at(LoFiEndpoints::current().probe, QStringLiteral("/generate_204")),
            std::move(done));
    };
}

template <class T> void NetworkMonitor::assign(T &field, T value)
{
    if (change(field, value))
        sendObjectWillChange();
}

template <class T> bool NetworkMonitor::change(T &field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

void NetworkMonitor::nextGeneration()
{
    assign(m_probeGeneration, m_probeGeneration + 1);
}

void NetworkMonitor::activate()
{
    if (m_isActivated)
        return;
    assign(m_isActivated, true);
    // A probe without a path can only fail, three times over before the
    // monitor admits it: with the path already down it is offline at once.
    if (!m_pathIsSatisfied) {
        losePath();
        return;
    }
    retry();
}

void NetworkMonitor::retry()
{
    nextGeneration();
    assign(m_consecutiveFailures, qint64(0));
    probe(m_probeGeneration);
}

void NetworkMonitor::handlePathUpdate(bool satisfied)
{
    assign(m_pathIsSatisfied, satisfied);
    if (!m_isActivated)
        return;
    if (satisfied) {
        // A returning path also starts the back-off over; retry() on its own leaves the delay as
        // it has grown.
        assign(m_offlineDelay, initialOfflineDelay);
        retry();
        return;
    }
    losePath();
}

void NetworkMonitor::losePath()
{
    nextGeneration();
    assign(m_consecutiveFailures, qint64(0));
    assign(m_isConnected, false);
    assign(m_youtubeUnreachable, false);
}

void NetworkMonitor::probe(quint64 generation)
{
    QPointer<NetworkMonitor> self(this);
    m_prober([self, generation](bool ok) {
        if (self)
            self->handleProbeResult(ok, generation);
    });
}

void NetworkMonitor::handleProbeResult(bool ok, quint64 generation)
{
    if (generation != m_probeGeneration)
        return;
    // Every field of the outcome is in place before the one notification, so
    // an observer never sees a half-updated state (connected yet unreachable).
    bool changed = false;
    if (ok) {
        changed |= change(m_consecutiveFailures, qint64(0));
        changed |= change(m_isConnected, true);
        changed |= change(m_youtubeUnreachable, false);
        changed |= change(m_offlineDelay, initialOfflineDelay);
        if (changed)
            sendObjectWillChange();
        return;
    }
    changed |= change(m_consecutiveFailures, m_consecutiveFailures + 1);
    // While connected, failures one and two are each followed by a probe 2 seconds later, and the
    // third reports the loss. After a retry() while offline the count restarts at 0, but the
    // connected flag stays false until a probe succeeds.
    if (m_consecutiveFailures >= 3) {
        changed |= change(m_isConnected, false);
        changed |= change(m_youtubeUnreachable, m_pathIsSatisfied);
    }
    double wait = connectedRetryDelay;
    if (!m_isConnected) {
        // The wait is taken before the delay doubles: delays of 15, 30, 60, 120, 240 and 300 give
        // waits of 60, 60, 60, 120, 240 and 300 seconds.
        wait = std::max(m_offlineDelay, minOfflineWait);
        changed |= change(m_offlineDelay, std::min(m_offlineDelay * 2.0, maxOfflineDelay));
    }
    if (changed)
        sendObjectWillChange();
    scheduleProbe(generation, wait);
}

void NetworkMonitor::scheduleProbe(quint64 generation, double seconds)
{
    QPointer<NetworkMonitor> self(this);
    // The generation is compared again when the time is up, so a re-probe booked before a retry()
    // or a path change sends nothing.
    m_reprobe = m_clock->after(std::chrono::milliseconds(std::llround(seconds * 1000.0)), [self, generation] {
        if (self && generation == self->m_probeGeneration)
            self->probe(generation);
    });
}

} // namespace LoFiPlayerKit
