#include "Tavelune/Timer/SleepPreventer.h"

#include "Tavelune/Timer/ConfigFile.h"

#include "LogTags/DebugLog.h"

#include "Platform/DispatchQueue.h"

namespace Tavelune {

using DebugKit::LogTag;

SleepPreventer &SleepPreventer::shared()
{
    static SleepPreventer *instance = new SleepPreventer(std::make_shared<Platform::SleepInhibitor>());
    return *instance;
}

SleepPreventer::SleepPreventer(std::shared_ptr<Platform::SleepInhibitor> inhibitor)
    : m_inhibitor(std::move(inhibitor))
    , m_self(std::make_shared<Self>(Self { this }))
{
    // The signal replays the current record, so this also runs once right away
    // (while idle, so nothing begins). The switch is read again when the handler
    // runs, since a later change may already be stored by then.
    m_flagSignal = ConfigFile::document()
                       ->contentSignal()
                       ->map([](const ConfigFile &config) { return config.proPreventSleep; })
                       ->distinct();
    m_flagSignal->onUpdate(m_self, Platform::DispatchQueue::main(), [](Self &self, const bool &) {
        self.preventer->update(self.preventer->m_timerState, ConfigFile::stored().proPreventSleep);
    });
}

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
