/*
 * Holds one armed pause at most between attempts: failed() arms it, due() begins the next attempt,
 * connected() drops it and resets the rest.
 */
#include "Tavelune/AudioDevice/ServerRetry.h"

#include <algorithm>
#include <utility>

namespace Tavelune {

ServerRetry::ServerRetry(Environment environment)
    : m_env(std::move(environment))
{ }

void ServerRetry::failed()
{
    m_connected = false;
    if (m_pending)
        return;
    if (!m_told && m_env.outage)
        m_env.outage();
    m_told = true;
    m_pending = true;
    // The 250 ms pause leaves m_pause untouched, so a further failure waits 2 s.
    if (std::exchange(m_appeared, false)) {
        m_env.arm(listenPause);
        return;
    }
    m_env.arm(m_pause);
    m_pause = std::min(m_pause * 2, longestPause);
}

void ServerRetry::connected()
{
    if (m_pending)
        m_env.disarm();
    m_pending = false;
    m_connected = true;
    m_told = false;
    m_appeared = false;
    m_pause = firstPause;
}

void ServerRetry::tryNow()
{
    if (!m_pending)
        return;
    m_env.disarm();
    due();
}

void ServerRetry::appeared()
{
    if (!m_pending)
        return;
    m_pause = firstPause;
    m_appeared = true;
    tryNow();
}

void ServerRetry::due()
{
    // Cleared before connect(), which may report failure before it returns; failed() would
    // otherwise ignore that report.
    m_pending = false;
    m_env.connect();
}

} // namespace Tavelune
