#include "Tavelune/AudioDevice/ServerRetry.h"

#include <QLoggingCategory>

#include <algorithm>

namespace Tavelune {

Q_LOGGING_CATEGORY(lcServerRetry, "tavelune.sound.route")

ServerRetry::ServerRetry(Environment environment)
    : m_env(std::move(environment))
{ }

void ServerRetry::failed()
{
    m_connected = false;
    if (m_pending)
        return;
    if (!m_told)
        qCInfo(lcServerRetry)
            << "no sound server; trying again now and then, and whenever a sound is to play";
    m_told = true;
    m_pending = true;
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
    tryNow();
}

void ServerRetry::due()
{
    m_pending = false;
    m_env.connect();
}

} // namespace Tavelune
