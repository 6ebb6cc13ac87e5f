#include "Tavelune/Timer/SleepPreventer.h"

#include "LogTags/DebugLog.h"

namespace Tavelune {

using DebugKit::LogTag;

SleepPreventer &SleepPreventer::shared()
{
    static SleepPreventer *instance = new SleepPreventer(std::make_shared<Platform::SleepInhibitor>());
    return *instance;
}

SleepPreventer::SleepPreventer(std::shared_ptr<Platform::SleepInhibitor> inhibitor)
    : m_inhibitor(std::move(inhibitor))
{ }

SleepPreventer::~SleepPreventer()
{
    endActivity();
}

QString SleepPreventer::reason()
{
    return QStringLiteral("Tavelune Timer is running and preventing the computer from falling asleep.");
}

void SleepPreventer::update(AppState timerState, bool preventSleep)
{
    m_timerState = timerState;
    const bool running = timerState == AppState::going || timerState == AppState::timeExpired;
    if (preventSleep && running) {
        if (!m_activity) {
            m_activity = m_inhibitor->begin(QStringLiteral("Tavelune"), reason());
            DebugKit::dlog(LogTag::sleep, [] { return QStringLiteral("keep-awake hold begun"); });
        }
        return;
    }
    endActivity();
}

void SleepPreventer::endActivity()
{
    if (!m_activity)
        return;
    m_inhibitor->end(*m_activity);
    m_activity.reset();
    DebugKit::dlog(LogTag::energy, [] { return QStringLiteral("keep-awake hold ended"); });
}

} // namespace Tavelune
