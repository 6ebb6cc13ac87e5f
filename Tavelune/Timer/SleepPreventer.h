#pragma once

#include "Tavelune/Timer/AppState.h"

#include "Platform/SleepInhibitor.h"

#include <memory>
#include <optional>

namespace Tavelune {

// Keeps the computer awake while a countdown runs or its time is up and the
// keep-awake setting is on; gives the hold back as soon as either stops. Main thread.
class SleepPreventer final
{
public:
    static SleepPreventer &shared();

    explicit SleepPreventer(std::shared_ptr<Platform::SleepInhibitor> inhibitor);
    ~SleepPreventer();

    // The text shown by the desktop for the hold.
    static QString reason();

    void update(AppState timerState, bool preventSleep);
    // Gives a held hold back at once (at quit).
    void endActivity();

    std::optional<Platform::SleepInhibitor::Token> activity() const { return m_activity; }
    AppState timerState() const { return m_timerState; }

private:
    std::shared_ptr<Platform::SleepInhibitor> m_inhibitor;
    std::optional<Platform::SleepInhibitor::Token> m_activity;
    AppState m_timerState = AppState::idle;
};

} // namespace Tavelune
