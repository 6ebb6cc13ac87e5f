#pragma once

#include "Tavelune/MainWindow/AppIconLocation.h"
#include "Tavelune/MainWindow/TimeWrapper.h"
#include "Tavelune/Timer/Ports/SharedPort.h"

#include <optional>

namespace Tavelune {

// Draws the live countdown into the dock and menu-bar icons. The timer hands it
// the last figures in time(); refresh() redraws once the presenter is started.
class AppIconPresenter
{
public:
    virtual ~AppIconPresenter() = default;

    static AppIconPresenter &shared() { return SharedPort<AppIconPresenter>::get(); }
    static void setShared(std::shared_ptr<AppIconPresenter> presenter)
    {
        SharedPort<AppIconPresenter>::set(std::move(presenter));
    }

    const std::optional<TimeWrapper> &time() const { return m_time; }
    void setTime(std::optional<TimeWrapper> time) { m_time = time; }
    bool isStarted() const { return m_isStarted; }
    void setIsStarted(bool started) { m_isStarted = started; }

    virtual void refresh() { }
    // Takes the icon location from the settings and shows the tray and task-bar icons.
    virtual void start() { setIsStarted(true); }
    // Once started, takes `location` and refreshes both icons on a later turn.
    virtual void scheduleRefresh(AppIconLocation location) { Q_UNUSED(location) }

private:
    std::optional<TimeWrapper> m_time;
    bool m_isStarted = false;
};

} // namespace Tavelune
